/*
 * Turns stored work into a paint screen in two stages: a pool thread decodes it into a Prepared
 * value, then the completion handler passes the navigator a builder that makes the widget from
 * that value. The three ways in by picture id share open() and differ in how they place the
 * screen, while recover() reads the journal store but follows the same pattern. Failures travel
 * through the futures as exceptions and are reported in the completion handlers, so the decoding
 * code never touches the user interface.
 */
#include "app/modules/paint/work/paint_screen_opener.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/data/own_picture_id.h"
#include "app/modules/paint/paint_widget.h"
#include "app/pictures/draft_picture_text.h"
#include "app/pictures/image_helper.h"
#include "app/providers/draft_image_provider.h"
#include "app/providers/painting_journal_store.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/picture_decoder.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"

#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace PaintScreenOpener {
namespace {
const QString paintRoute = QStringLiteral("PaintWidget");

// A paint screen ready to be built: its opening, the line art at hand (or null, to load it from
// the opening's address) and what the preparing found wrong without failing.
struct Prepared
{
    PaintOpening opening;
    QImage lineArt;
    QStringList warnings;
};

// Thrown on the pool thread when there is nothing left to fall back on; the future carries it to
// the completion handler, which logs its text and builds no screen.
class UnreadableDraft : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Off the user-interface thread: decodes what opening picture imageId needs.
Prepared prepareDraft(const DraftOpening &draft, qint64 imageId, const QString &coloringUrl)
{
    Prepared prepared;
    prepared.opening.imageId = imageId;
    prepared.opening.lineArtUrl = coloringUrl;
    // With no draft the origin stays blank and the line art null, so paintScreen() loads the lines
    // from coloringUrl if there is one.
    if (!draft.exists)
        return prepared;
    // The document is preferred because it holds the history. It is decoded before the document
    // and origin are set, so a decoding error leaves both at their defaults for the fallback
    // below.
    if (!draft.document.isEmpty()) {
        try {
            prepared.opening.painting = scribbo::PaintingDocument::decode(draft.document);
            prepared.opening.document = draft.document;
            prepared.opening.origin = PaintOpening::Origin::draft;
            prepared.lineArt = PictureDecoder::decode(draft.lineArt).image;
            // The caller's address wins; the one stored with the draft only fills a gap.
            if (prepared.opening.lineArtUrl.isEmpty())
                prepared.opening.lineArtUrl = draft.lineArtUrl;
            return prepared;
        } catch (const scribbo::DocumentError &error) {
            // Drops any painting already set, so the opening cannot carry both a painting and a
            // flattened picture, then goes on to the picture below.
            prepared.opening.painting.reset();
            prepared.warnings.append(QStringLiteral("the painting document cannot be read (%1); the draft opens as its picture")
                                             .arg(QString::fromUtf8(error.what())));
        }
    }
    if (draft.staleDocument)
        prepared.warnings.append(QStringLiteral("the draft was saved since its painting document; the draft opens as its picture"));
    const QImage picture = PictureDecoder::decode(DraftPictureText::decode(draft.image.value_or(QString()))).image;
    if (picture.isNull())
        throw UnreadableDraft("its picture cannot be read");
    prepared.opening.origin = PaintOpening::Origin::flattenedDraft;
    prepared.opening.flattenedDraft = ImageHelper::colorableDraft(picture);
    prepared.opening.flattenedDraftPng = ImageHelper::pngOf(prepared.opening.flattenedDraft);
    // Without an address the lines are taken from the picture itself. With one, lineArt stays
    // null, which makes paintScreen() load the lines from there.
    if (coloringUrl.isEmpty())
        prepared.lineArt = ImageHelper::linesOf(prepared.opening.flattenedDraft);
    return prepared;
}

// Unlike prepareDraft(), this has no picture to fall back on: a base that cannot be decoded ends
// the recovery, as the journal's steps apply on top of it. An empty base is no error; the painting
// stays unset and the journal is still passed on.
Prepared prepareRecovered(const PaintingJournalStore::Recovered &recovered)
{
    Prepared prepared;
    prepared.opening.imageId = recovered.sitting.pictureId;
    prepared.opening.origin = PaintOpening::Origin::recovered;
    prepared.opening.lineArtUrl = recovered.sitting.lineArtUrl;
    prepared.opening.journal = recovered.entries;
    if (!recovered.sitting.base.isEmpty()) {
        try {
            prepared.opening.painting = scribbo::PaintingDocument::decode(recovered.sitting.base);
        } catch (const scribbo::DocumentError &error) {
            throw UnreadableDraft(std::string("its base cannot be read: ") + error.what());
        }
    }
    prepared.lineArt = PictureDecoder::decode(recovered.sitting.lineArt).image;
    return prepared;
}

// White paper in the shape of size. Its pixels only say the shape; the canvas scales it.
QImage paperShaped(const QSize &size)
{
    // The longer side becomes 1024: 3000 by 2000 gives 1024 by 682, the division rounding down. A
    // very thin shape such as 4000 by 1 would round to a height of 0 and give a null image, so
    // each side is raised to at least 1.
    constexpr int paperSide = 1024;
    QImage paper(size.scaled(paperSide, paperSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    paper.fill(Qt::white);
    return paper;
}

// A painting stored without lines (none were shown over it) opens without them.
PaintWidget *paintScreen(Frame &frame, Prepared prepared)
{
    // Only line art already in memory can give the paper its shape; lines still to be loaded have
    // no size yet.
    if (OwnPictureId::isOwn(prepared.opening.imageId) && !prepared.lineArt.isNull())
        prepared.opening.paper = paperShaped(prepared.lineArt.size());
    // Decoded lines come first, then the address, and a null view means the painting has no lines.
    PictureView *lineArt = !prepared.lineArt.isNull() ? PictureView::fromImage(prepared.lineArt)
            : !prepared.opening.lineArtUrl.isEmpty()  ? PictureView::fromNetwork(frame.pictures(), QUrl(prepared.opening.lineArtUrl), 48)
                                                      : nullptr;
    return new PaintWidget(frame, lineArt, prepared.opening);
}

// Reads the draft of id, then hands the prepared screen to show.
void open(Frame &frame, QObject *context, qint64 id, const QString &coloringUrl, const std::function<void(const Prepared &)> &show)
{
    // An exception thrown while starting the read is turned into a failed future, so the
    // completion handler is the one place that reports failures.
    QFuture<DraftOpening> read;
    try {
        read = DraftImageProvider::instance().readDraftForOpening(id);
    } catch (...) {
        read = QtFuture::makeExceptionalFuture<DraftOpening>(std::current_exception());
    }
    // The id and address are captured by value because the task outlives this call. If the read
    // failed, prepareDraft() is skipped and the exception passes on to the result.
    const QFuture<Prepared> prepared = read.then(BackgroundWork::pool(), [id, coloringUrl](const DraftOpening &draft) {
        return prepareDraft(draft, id, coloringUrl);
    });
    // The frame is held by reference, so it must still exist whenever context does.
    whenFinished(context, prepared, [&frame, context, id, show](QFuture<Prepared> done) {
        if (const QString failure = futureFailure(done); !failure.isEmpty()) {
            Log::error(context, QStringLiteral("openDraft - error: draft %1: %2").arg(id).arg(failure));
            AppSnackBarUtil::errorSnackBar(frame.notices(), translate(QStringLiteral("draftOpenFail")));
            return;
        }
        // Warnings do not stop the opening: they are logged here because the pool thread only
        // collects them.
        for (const QString &warning : done.result().warnings)
            Log::error(context, QStringLiteral("openDraft - error: draft %1: %2").arg(id).arg(warning));
        show(done.result());
    });
}
} // namespace

void openPicture(Frame &frame, QObject *context, const QString &coloringUrl, qint64 imageId)
{
    open(frame, context, imageId, coloringUrl, [&frame](const Prepared &prepared) {
        // The builder keeps its own copy of the prepared data, as the future's result may be gone
        // by the time the navigator calls it.
        frame.navigator().off(paintRoute, [prepared](Frame &in) { return paintScreen(in, prepared); });
    });
}

void openDraft(Frame &frame, QObject *context, qint64 id)
{
    open(frame, context, id, QString(), [&frame](const Prepared &prepared) {
        frame.navigator().to(paintRoute, [prepared](Frame &in) { return paintScreen(in, prepared); });
    });
}

namespace {
// Shows the paint screen built by build in place of a paint screen shown, once that one's unsaved
// work is settled, else on top of the screen shown.
void showInPlaceOfPaintScreen(Navigator &navigator, const PageBuilder &build)
{
    // Looks at the current page when it runs, not when it is made, because settling unsaved work
    // may take a while and leave another page on top. For the same reason it holds build by value.
    const auto show = [&navigator, build] {
        if (qobject_cast<PaintWidget *>(navigator.currentPage()))
            navigator.replace(paintRoute, build);
        else
            navigator.to(paintRoute, build);
    };
    auto *shown = qobject_cast<PaintWidget *>(navigator.currentPage());
    if (shown && shown->hasUnsavedWork())
        shown->settleUnsavedWork(show);
    else
        show();
}
} // namespace

void recover(Frame &frame, QObject *context, const std::function<void()> &done)
{
    QFuture<std::optional<PaintingJournalStore::Recovered>> read;
    try {
        read = PaintingJournalStore::read();
    } catch (...) {
        read = QtFuture::makeExceptionalFuture<std::optional<PaintingJournalStore::Recovered>>(std::current_exception());
    }
    const QFuture<std::optional<Prepared>> prepared = read.then(BackgroundWork::pool(), [](const std::optional<PaintingJournalStore::Recovered> &found) {
        // An empty optional means there was nothing to recover, which is kept apart from a
        // failure: neither a log entry nor a notice follows.
        return found ? std::optional<Prepared>(prepareRecovered(*found)) : std::nullopt;
    });
    whenFinished(context, prepared, [&frame, context, done](QFuture<std::optional<Prepared>> read) {
        // Nothing is dropped when recovery fails: the sitting stays for a later start.
        if (const QString failure = futureFailure(read); !failure.isEmpty()) {
            Log::error(context, QStringLiteral("recover - error: %1").arg(failure));
        } else if (const std::optional<Prepared> recovered = read.result()) {
            frame.navigator().to(paintRoute, [recovered](Frame &in) { return paintScreen(in, *recovered); });
            AppSnackBarUtil::infoSnackBar(frame.notices(), translate(QStringLiteral("paintingRestored")));
        }
        // Reached after a failure, an empty journal and a restored painting alike. The test is
        // needed because calling an empty std::function throws.
        if (done)
            done();
    });
}

void openOwnPicture(Frame &frame, QObject *context, qint64 id, const LineArtMaker &makeLineArt)
{
    open(frame, context, id, QString(), [&frame, makeLineArt](const Prepared &prepared) {
        // An existing draft brings its own lines, so makeLineArt is not called and the user is not
        // asked for any.
        if (prepared.opening.origin != PaintOpening::Origin::blank) {
            showInPlaceOfPaintScreen(frame.navigator(), [prepared](Frame &in) { return paintScreen(in, prepared); });
            return;
        }
        makeLineArt([&frame, prepared](const QImage &lineArt) {
            // The captured value is const inside this lambda, so the lines go into a copy. With
            // lines present, paintScreen() can also shape the paper of an own picture to them.
            Prepared blank = prepared;
            blank.lineArt = lineArt;
            showInPlaceOfPaintScreen(frame.navigator(), [blank](Frame &in) { return paintScreen(in, blank); });
        });
    });
}

} // namespace PaintScreenOpener
