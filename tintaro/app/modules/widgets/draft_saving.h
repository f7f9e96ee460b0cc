#pragma once

#include "app/modules/widgets/canvas_capture.h"
#include "framework/pending_work.h"

#include <QObject>

// One save of a painting as the draft of a picture: the capture off the user-interface thread,
// then the write, with the loading overlay meanwhile and a notice at the end. It lives on its own
// rather than with the paint screen, so a save started as the screen goes (leaving through "save")
// still completes; the window waits for it before it closes. It deletes itself when it ends.
class DraftSaving : public QObject
{
    Q_OBJECT
public:
    // Starts saving canvas, which holds strokes, as the draft of imageId.
    static DraftSaving *start(qint64 imageId, const CanvasCapture::Canvas &canvas);

signals:
    // The row is written; drawables are those saved.
    void saved(const scribbo::DrawableList &drawables);

private:
    DraftSaving(qint64 imageId, const CanvasCapture::Canvas &canvas);

    void store(const QByteArray &png);
    void succeed();
    void fail(const QString &failure);

    const qint64 m_imageId;
    const scribbo::DrawableList m_drawables;
    const PendingWork::Token m_pending;
};
