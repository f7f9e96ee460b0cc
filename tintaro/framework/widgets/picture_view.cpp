/*
 * Draws one picture fitted and centred in a widget, with a child spinner while it waits and a
 * glyph on failure. Pictures from a loader, bytes or a ready image all end in showImage or
 * showFailure, which set m_image before setState toggles the spinner, requests a repaint and emits
 * stateChanged. Painting reads only that stored state, so a new outcome has to go through those
 * two methods to appear.
 */
#include "framework/widgets/picture_view.h"

#include "framework/core/future_failure.h"
#include "framework/core/icons.h"
#include "framework/core/network_image_loader.h"
#include "framework/core/picture_decoder.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/spinner.h"

#include <QPainter>

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
    , m_spinner(new Spinner(24, this))
    , m_errorGlyph(Icons::imageBroken)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PictureView *PictureView::fromNetwork(NetworkImageLoader &loader, const QUrl &url, int spinnerDiameter, QWidget *parent)
{
    auto *view = new PictureView(parent);
    // The constructor has already made a spinner of diameter 24; deleting it also removes it from
    // the view's children, so only the replacement remains.
    delete view->m_spinner;
    view->m_spinner = new Spinner(spinnerDiameter, view);
    view->m_loader = &loader;
    view->m_url = url;
    view->load();
    return view;
}

void PictureView::load()
{
    if (!m_loader) {
        showFailure();
        return;
    }
    NetworkImageLoader &loader = *m_loader;
    // A cached picture is shown before fromNetwork returns, so its stateChanged fires before the
    // caller can connect; callers need to check state() as well.
    if (const QImage cached = loader.cached(m_url); !cached.isNull()) {
        showImage(cached);
        return;
    }
    whenFinished(this, loader.load(m_url), [this](const QFuture<QImage> &loaded) {
        if (futureFailure(loaded).isEmpty())
            showImage(loaded.result());
        else
            showFailure();
    });
}

void PictureView::retry()
{
    // Only a failed view with an address reloads, so repeated calls while loading start no second
    // request.
    if (m_url.isEmpty() || m_state != State::Failed)
        return;
    setState(State::Loading);
    load();
}

PictureView *PictureView::fromBytes(const QByteArray &bytes, QWidget *parent)
{
    return fromImage(PictureDecoder::decode(bytes).image, parent);
}

PictureView *PictureView::fromImage(const QImage &image, QWidget *parent)
{
    auto *view = new PictureView(parent);
    if (image.isNull())
        view->showFailure();
    else
        view->showImage(image);
    return view;
}

void PictureView::showImage(const QImage &image)
{
    m_image = image;
    setState(State::Ready);
}

void PictureView::showFailure()
{
    m_image = {};
    setState(State::Failed);
}

void PictureView::setState(State state)
{
    m_state = state;
    m_spinner->setVisible(state == State::Loading);
    update();
    emit stateChanged(state);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_state == State::Failed) {
        // A quarter of the shorter side, kept within 16 to 48: a 100 by 80 view gets 20, a 400 by
        // 300 view gets 48.
        const int size = qBound(16, qMin(width(), height()) / 4, 48);
        QRect mark(0, 0, size, size);
        mark.moveCenter(rect().center());
        painter.drawPixmap(mark, Icons::pixmap(m_errorGlyph, palette().color(QPalette::PlaceholderText), size, devicePixelRatioF()));
        return;
    }
    if (m_state != State::Ready)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = fittedRect(m_image.size(), rect());
    painter.drawImage(target, shownImage((target.size() * devicePixelRatioF()).toSize()));
}

// Drawing a picture much smaller than it is samples a few of its pixels, and thin lines break up
// into dots: it is shrunk once by averaging instead, and kept for as long as the size holds.
const QImage &PictureView::shownImage(const QSize &pixels)
{
    // For an image 1000 pixels wide, a target of 501 draws the original, while 500 or less uses
    // the shrunk copy.
    if (pixels.width() * 2 > m_image.width() || pixels.isEmpty())
        return m_image;
    // The cache key changes with the picture, so a new one shown at the same size does not reuse
    // the old copy.
    if (m_shrunk.size() != pixels || m_shrunkFrom != m_image.cacheKey()) {
        m_shrunk = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_shrunkFrom = m_image.cacheKey();
    }
    return m_shrunk;
}

QRectF PictureView::fittedRect(const QSizeF &pictureSize, const QRectF &area)
{
    // A 200 by 100 picture in a 100 by 100 area becomes 100 by 50, starting 25 down.
    QRectF target(QPointF(), pictureSize.scaled(area.size(), Qt::KeepAspectRatio));
    target.moveCenter(area.center());
    return target;
}

void PictureView::resizeEvent(QResizeEvent *)
{
    m_spinner->resize(m_spinner->sizeHint());
    m_spinner->move(rect().center() - m_spinner->rect().center());
}
