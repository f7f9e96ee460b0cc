#pragma once

#include "app/modules/widgets/dialog_card.h"
#include "framework/core/observable.h"
#include "framework/widgets/dialog_layer.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <memory>

class DownloadButton;
class PictureZoomView;
class QHBoxLayout;
class QToolButton;

// Shows a rendered picture once its capture completes and saves it to the picture gallery: a
// spinner while waiting, "imgNotFound" for a capture that gave nothing or failed, else the
// picture in a pan-and-zoom view with a download button, and a print button whose press the
// screen that rendered the picture acts on. The picture grows with the window, and the card fits
// closely around it.
class RenderImageDialog : public DialogCard, public DialogSizing
{
    Q_OBJECT
public:
    enum class State { waiting, notFound, picture };

    explicit RenderImageDialog(QFuture<QByteArray> pendingImage, QWidget *parent = nullptr);

    State state() const { return m_state; }
    bool isDownloading() const { return m_isDownloading && m_isDownloading->value(); }

    QSize sizeHint() const override;
    std::optional<QSize> sizeFor(const QSize &room) const override;

    // "IMG_" and the microseconds since 1970-01-01 UTC.
    static QString pictureName();

    // The replay cannot be had for this picture; why is the replay button's tooltip, by key.
    void setReplayUnavailable(const QString &whyKey);

signals:
    void printPressed();
    void replayPressed();

private:
    void showWaiting();
    void showNotFound();
    void showPicture(const QByteArray &png, const QImage &image);
    QWidget *_getCloseButton();
    QWidget *printButton();
    QWidget *replayButton();
    QToolButton *cornerButton(const QString &name, char32_t glyph, const std::function<QString()> &tip);
    void download();
    void finishDownload(bool succeeded, const QString &filePath = {});
    void clearBody();
    void setState(State state);

    State m_state = State::waiting;
    QString m_replayUnavailable;
    QByteArray m_bytes;
    QHBoxLayout *m_closeRow = nullptr;
    PictureZoomView *m_picture = nullptr;
    DownloadButton *m_download = nullptr;
    std::unique_ptr<Rx<bool>> m_isDownloading;
};
