#pragma once

class QPainter;
class QRectF;
class QWidget;

// The ring that marks the control holding the keyboard focus. It shows only while the focus is
// being moved by keyboard (Tab, Backtab, a shortcut, the arrows of a grid or tab strip); a mouse
// press anywhere in the window takes it away, so a control clicked with the mouse wears none.
namespace FocusRing {
constexpr double width = 2;

// Whether widget wears the ring now: it holds the focus and the keyboard moved it there.
bool shownOn(const QWidget *widget);
// The keyboard moved the focus within widget (a grid's current cell, a tab strip's tab).
void keyboardMoved(QWidget *widget);
// Draws the ring with its outer edge on rect, in the accent colour of on's palette.
void paint(QPainter &painter, const QWidget *on, const QRectF &rect, double radius);
// Draws the ring over widget, after widget has painted itself, whenever shownOn(widget).
void attach(QWidget *widget, double radius = 6);
// Watches the top-level window: a mouse press within it takes the ring away.
void watch(QWidget *window);
} // namespace FocusRing
