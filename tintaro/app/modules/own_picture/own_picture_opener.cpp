/*
 * Opens a picture of the user's own in the paint screen, from a path or from an image in memory.
 * Both entry points read the picture and look for line art on the background pool, then pass the
 * future to open(). A failure is logged and shown as a notice; otherwise the fingerprint yields
 * the id given to PaintScreenOpener, together with a callback that supplies the line art, directly
 * or through the dialog.
 */
#include "app/modules/own_picture/own_picture_opener.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/data/own_picture_id.h"
#include "app/modules/own_picture/line_art_making.h"
#include "app/modules/own_picture/own_picture_file.h"
#include "app/modules/own_picture/views/make_line_art_dialog.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace OwnPictureOpener {
namespace {
// A picture read and looked at, ready to open.
struct Ready
{
    OwnPictureFile::Read read;
    // The picture as line art, when it already is clean line art; null when it needs the
    // "make line art" step.
    QImage cleanLineArt;
};

// Called inside the pool jobs, as testing and cleaning go over every pixel. A failed read passes
// through with cleanLineArt null.
Ready lookAt(OwnPictureFile::Read read)
{
    Ready ready{std::move(read), {}};
    if (ready.read.failure == OwnPictureFile::Failure::none && LineArtMaking::isCleanLineArt(ready.read.picture))
        ready.cleanLineArt = LineArtMaking::cleaned(ready.read.picture);
    return ready;
}

QString reasonKey(OwnPictureFile::Failure failure)
{
    using OwnPictureFile::Failure;
    switch (failure) {
    case Failure::missing:
        return QStringLiteral("ownPictureMissing");
    case Failure::unreadable:
        return QStringLiteral("ownPictureUnreadable");
    case Failure::incomplete:
        return QStringLiteral("ownPictureIncomplete");
    case Failure::tooLarge:
        return QStringLiteral("ownPictureTooLarge");
    case Failure::unsafeDrawing:
        return QStringLiteral("ownPictureUnsafe");
    // none gets here when the reading job itself failed, since open() then goes on with a default
    // Ready; it shares the general text.
    case Failure::none:
    case Failure::notPicture:
        break;
    }
    return QStringLiteral("ownPictureNotPicture");
}

// Shows the "make line art" step; the line art chosen goes to use once the step has closed, so
// whatever use opens (a question about unsaved work) is not closed with it.
void askForLineArt(Frame &frame, QObject *context, const QImage &picture, const std::function<void(const QImage &)> &use)
{
    auto *dialog = new MakeLineArtDialog(picture);
    // Held apart from the dialog, whose own members are gone by the time destroyed is emitted. It
    // stays null when the user cancels, and use is then not called.
    auto chosen = std::make_shared<QImage>();
    QObject::connect(dialog, &MakeLineArtDialog::cancelPressed, dialog, [&frame] { frame.navigator().back(); });
    QObject::connect(dialog, &MakeLineArtDialog::used, dialog, [&frame, chosen](const QImage &lineArt) {
        *chosen = lineArt;
        frame.navigator().back();
    });
    // With context as the receiver, the connection ends if context is destroyed first, and use is
    // not called.
    QObject::connect(dialog, &QObject::destroyed, context, [chosen, use] {
        if (!chosen->isNull())
            use(*chosen);
    });
    frame.navigator().showDialog(dialog);
}

void open(Frame &frame, QObject *context, const QFuture<Ready> &reading, const QString &name)
{
    whenFinished(context, reading, [&frame, context, name](QFuture<Ready> done) {
        const QString failure = futureFailure(done);
        // result() is asked only when the job succeeded, because QFuture throws a stored exception
        // again from there.
        const Ready ready = failure.isEmpty() ? done.result() : Ready{};
        if (!failure.isEmpty() || ready.read.failure != OwnPictureFile::Failure::none) {
            Log::error(context, QStringLiteral("open - error: %1: %2").arg(Log::excerpt(name), failure.isEmpty() ? ready.read.detail : failure));
            AppSnackBarUtil::errorSnackBar(frame.notices(), translate(QStringLiteral("ownPictureFailed")).arg(name, translate(reasonKey(ready.read.failure))));
            return;
        }
        const qint64 id = OwnPictureId::of(ready.read.fingerprint);
        // ready is captured by value, so the picture and its line art outlive this handler until
        // the callback needs them; QImage shares its pixels, which keeps the copy cheap.
        PaintScreenOpener::openOwnPicture(frame, context, id, [&frame, context, ready](const std::function<void(const QImage &)> &use) {
            if (!ready.cleanLineArt.isNull())
                use(ready.cleanLineArt);
            else
                askForLineArt(frame, context, ready.read.picture, use);
        });
    });
}
} // namespace

void openFile(Frame &frame, QObject *context, const QString &path)
{
    // Only the last part of the path names the picture in the log and the notice: cat.png for
    // pictures/cat.png.
    open(frame, context, QtConcurrent::run(BackgroundWork::pool(), [path] { return lookAt(OwnPictureFile::fromFile(path)); }),
         QFileInfo(path).fileName());
}

void openImage(Frame &frame, QObject *context, const QImage &image)
{
    // The job holds its own QImage, whose shared pixels are detached on write, so the caller may
    // change or drop its image meanwhile.
    open(frame, context, QtConcurrent::run(BackgroundWork::pool(), [image] { return lookAt(OwnPictureFile::fromImage(image)); }),
         translate(QStringLiteral("pastedPicture")));
}
} // namespace OwnPictureOpener
