#pragma once

#include "app/pictures/canvas_capture.h"
#include "framework/core/pending_work.h"

#include <QObject>

class Frame;

// One save of a painting as the draft of a picture: the flattened picture, the painting's document
// and the line art in one write, the picture captured and encoded off the user-interface thread,
// with the loading overlay meanwhile and a notice at the end. It lives on its own
// rather than with the paint screen, so a save started as the screen goes (leaving through "save")
// still completes; the window waits for it before it closes. It belongs to the frame's window and
// deletes itself when it ends.
class DraftSaving : public QObject
{
    Q_OBJECT
public:
    // Starts saving canvas, whose painting document is given, as the draft of imageId; the line
    // art came from lineArtUrl, if from anywhere. The write is queued at once, so it keeps its
    // place among the journal's entries.
    static DraftSaving *start(Frame &frame, qint64 imageId, const CanvasCapture::Canvas &canvas, const QByteArray &document,
                              const QString &lineArtUrl);

signals:
    // The row is written; drawables are those saved.
    void saved(const scribbo::DrawableList &drawables);

private:
    DraftSaving(Frame &frame, qint64 imageId, const CanvasCapture::Canvas &canvas, const QByteArray &document, const QString &lineArtUrl);

    void succeed();
    void nothingToSave();
    void fail(const QString &failure);

    Frame &m_frame;
    const scribbo::DrawableList m_drawables;
    const PendingWork::Token m_pending;
};
