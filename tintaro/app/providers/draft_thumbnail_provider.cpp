/*
 * Turns stored draft pictures into scaled thumbnails. A request is answered from the cache if
 * possible, then by joining a making already under way for the same key, and otherwise by a chain
 * that reads the text from the store, then decodes and scales it on the worker pool. When the
 * chain ends, its key leaves the under-way table and a successful result enters the cache. Whole
 * pictures take the same read and decode path but skip both tables.
 */
#include "app/providers/draft_thumbnail_provider.h"

#include "app/pictures/draft_picture_text.h"
#include "app/pictures/image_helper.h"
#include "app/providers/draft_image_provider.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/picture_decoder.h"
#include "framework/core/when_finished.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

int roundedUp(int pixels)
{
    const int step = DraftThumbnailProvider::sizeStep;
    // Adding step - 1 before the integer division rounds up: 64 stays 64, 65 gives 128 / 64 * 64 =
    // 128. Zero would give 0, so the result is held at one step at least.
    return std::max(step, (pixels + step - 1) / step * step);
}

QImage decoded(const QString &text)
{
    if (text.isEmpty())
        throw ImageBinaryError("The draft holds no picture");
    const QImage image = PictureDecoder::decode(DraftPictureText::decode(text)).image;
    if (image.isNull())
        throw ImageBinaryError("The draft's bytes are not a picture");
    return image;
}

} // namespace

DraftThumbnailProvider &DraftThumbnailProvider::instance()
{
    static DraftThumbnailProvider provider;
    return provider;
}

DraftThumbnailProvider::DraftThumbnailProvider()
{
    m_made.setMaxCost(cacheBudgetKb);
}

QFuture<QImage> DraftThumbnailProvider::thumbnail(const DraftImage &draft, QSize size)
{
    const QSize bounds(roundedUp(size.width()), roundedUp(size.height()));
    const Key key{draft.id, draft.createTime.value_or(QString()), draft.updateTime.value_or(QString()), bounds};
    // The image is handed out by value, so a later eviction from the cache doesn't affect the
    // caller.
    if (const QImage *made = m_made.object(key))
        return QtFuture::makeReadyFuture(*made);
    if (const auto underWay = m_underWay.constFind(key); underWay != m_underWay.cend())
        return *underWay;

    QFuture<QImage> making;
    try {
        making = DraftImageProvider::instance().getDraftPicture(draft.id).then(BackgroundWork::pool(), [bounds](const QString &text) {
            return decoded(text).scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        });
    } catch (...) {
        return QtFuture::makeExceptionalFuture<QImage>(std::current_exception());
    }
    m_underWay.insert(key, making);
    whenFinished(this, making, [this, key](QFuture<QImage> made) {
        m_underWay.remove(key);
        // A failure is logged and not cached, so the next request tries again. The cache owns the
        // new image; its cost is its size in kilobytes, at least 1 so that tiny images count too.
        if (const QString failure = futureFailure(made); !failure.isEmpty())
            Log::error(this, QStringLiteral("thumbnail of draft %1 - error: %2").arg(key.id).arg(failure));
        else
            m_made.insert(key, new QImage(made.result()), std::max<qsizetype>(1, made.result().sizeInBytes() / 1024));
    });
    return making;
}

QFuture<QImage> DraftThumbnailProvider::picture(qint64 id)
{
    try {
        return DraftImageProvider::instance().getDraftPicture(id).then(BackgroundWork::pool(), &decoded);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<QImage>(std::current_exception());
    }
}

void DraftThumbnailProvider::clear()
{
    m_made.clear();
}
