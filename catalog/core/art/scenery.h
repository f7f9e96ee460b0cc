#pragma once

#include "line_art.h"

#include <QRandomGenerator>

// Backgrounds shared by the pictures: sky, ground and small things that fill a page.
namespace Scenery {

void sun(LineArt &art, const QPointF &centre, qreal radius);
void cloud(LineArt &art, const QPointF &centre, qreal width);
// Rolling ground from the given height down to the bottom of the page.
void hills(LineArt &art, qreal top, QRandomGenerator &random);
void grass(LineArt &art, qreal y, qreal fromX, qreal toX, int tufts);
void littleFlower(LineArt &art, const QPointF &centre, qreal size);
void bubbles(LineArt &art, QRandomGenerator &random, int count, const QRectF &area);
void seabed(LineArt &art, qreal top, QRandomGenerator &random);
void seaweed(LineArt &art, qreal x, qreal bottom, qreal height);
void pointyStar(LineArt &art, const QPointF &centre, qreal size);

} // namespace Scenery
