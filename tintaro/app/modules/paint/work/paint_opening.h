#pragma once

#include <scribbo.h>
#include <controllers/document/painting_document.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// What the paint screen starts from: a blank painting, the painting of a draft, a draft kept only
// as a flattened picture, or the painting a program left unsaved when it ended.
struct PaintOpening
{
    enum class Origin { blank, draft, flattenedDraft, recovered };

    qint64 imageId = 0;
    Origin origin = Origin::blank;
    // The painting, with its history, for a draft or recovered work.
    std::optional<scribbo::PaintingState> painting;
    // The painting's document as stored, when it is exactly the painting above; else it is
    // encoded anew.
    QByteArray document;
    // A flattened draft's picture: the painting and the lines, laid into the painting as its first
    // layer so that it can be painted over and erased.
    QImage flattenedDraft;
    // flattenedDraft as PNG, made off the user-interface thread, so storing the painting does not
    // encode it again.
    QByteArray flattenedDraftPng;
    // Where the line art comes from when none is at hand.
    QString lineArtUrl;
    // The paper, when it is not the placeholder background: a picture of the user's own is
    // colored on white paper of its own shape.
    QImage paper;
    // Steps journalled since the painting above, replayed onto it (recovered work).
    QList<QByteArray> journal;
};
