/*
 * Makes line art on the background pool, one job at a time: m_making holds the detail under way,
 * m_detail the one wanted. When a job ends the two are compared, and a difference starts the next
 * job.
 */
#include "app/modules/own_picture/line_art_preview.h"

#include "app/modules/own_picture/line_art_making.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/when_finished.h"

#include <QtConcurrent/QtConcurrentRun>

LineArtPreview::LineArtPreview(const QImage &picture, QObject *parent)
    : QObject(parent)
    , m_picture(workingPicture(picture))
    , m_detail(LineArtMaking::defaultDetail)
{
    make();
}

QImage LineArtPreview::workingPicture(const QImage &picture)
{
    if (std::max(picture.width(), picture.height()) <= extractionSide)
        return picture;
    return picture.scaled(extractionSide, extractionSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void LineArtPreview::setDetail(int detail)
{
    detail = std::clamp(detail, LineArtMaking::minDetail, LineArtMaking::maxDetail);
    if (detail == m_detail)
        return;
    m_detail = detail;
    // A running job is left to finish, and its end picks up the new detail. With 50 being made,
    // moves to 60 and then 80 start nothing; 80 is made next.
    if (m_making < 0)
        make();
    m_busy = true;
    emit changed();
}

void LineArtPreview::make()
{
    m_making = m_detail;
    m_busy = true;
    const QFuture<QImage> made = QtConcurrent::run(BackgroundWork::pool(), [picture = m_picture, detail = m_detail] {
        return LineArtMaking::extracted(picture, detail);
    });
    whenFinished(this, made, [this](QFuture<QImage> done) {
        const int madeDetail = m_making;
        m_making = -1;
        if (const QString failure = futureFailure(done); failure.isEmpty()) {
            m_lineArt = done.result();
        } else {
            Log::error(this, QStringLiteral("make - error: detail %1: %2").arg(madeDetail).arg(failure));
            m_lineArt = QImage();
        }
        // The line art just made is still announced below, with m_busy left true while the next
        // one is made.
        if (madeDetail != m_detail) {
            make();
        } else {
            m_busy = false;
        }
        emit changed();
    });
}
