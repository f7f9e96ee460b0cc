#pragma once

#include <scribbo.h>

#include <QByteArray>
#include <QList>
#include <QSizeF>

// How a painting was made, step by step, from its stored document: the blank page, then what the
// painting held after each of the actions that led to it, in order. What was undone and not
// redone is not among them. A history cut short at the oldest end starts with what it kept.
struct TimelapseScript
{
    QSizeF contentSize;
    // steps.first() is the blank page; steps.last() the painting as it is.
    QList<scribbo::DrawableList> steps;

    // Throws scribbo::DocumentError for a document that cannot be read. Works on a controller of
    // its own, so it runs on any thread.
    static TimelapseScript fromDocument(const QByteArray &document);
};
