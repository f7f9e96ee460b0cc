#pragma once

#include "app/modules/widgets/dialog_card.h"
#include "framework/observable.h"

#include <QByteArray>
#include <QFuture>

#include <memory>

class DownloadButton;

// Shows a rendered picture once its capture completes and saves it to the picture gallery: a
// spinner while waiting, "imgNotFound" for a capture that gave nothing or failed, else the
// picture in a pan-and-zoom view with a download button.
class RenderImageDialog : public DialogCard
{
    Q_OBJECT
public:
    enum class State { waiting, notFound, picture };

    explicit RenderImageDialog(QFuture<QByteArray> pendingImage, QWidget *parent = nullptr);

    State state() const { return m_state; }
    bool isDownloading() const { return m_isDownloading && m_isDownloading->value(); }

    QSize sizeHint() const override;

    // "IMG_" and the microseconds since 1970-01-01 UTC.
    static QString pictureName();

private:
    void showWaiting();
    void showNotFound();
    void showPicture(const QByteArray &png, const QImage &image);
    QWidget *_getCloseButton();
    void download();
    void finishDownload(bool succeeded);
    void clearBody();
    void setState(State state);

    State m_state = State::waiting;
    QByteArray m_bytes;
    std::unique_ptr<Rx<bool>> m_isDownloading;
};
