#pragma once

#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/paint/paint_widget.h"
#include "app/providers/draft_image_provider.h"
#include "config/app_config.h"
#include "frame_fixture.h"
#include "framework/core/network_image_loader.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "framework/widgets/picture_view.h"
#include "framework/widgets/route.h"
#include "platform/service_registry.h"
#include "services/gallery/picture_folder_gallery.h"
#include "services/sqlite/host_sqlite_service.h"

#include <scribbo.h>
#include <views/widgets/content_fit.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QAbstractButton>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QTest>

#include <memory>

namespace coloring {

// Waits for a future through the event loop, so continuations bound to objects run meanwhile.
template<class T>
bool finished(const QFuture<T> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 30000);
}

// Every notice message that started showing since the spy was made.
class NoticeSpy
{
public:
    explicit NoticeSpy(NoticeQueue &notices) : m_spy(&notices, &NoticeQueue::started) {}

    QStringList messages() const
    {
        QStringList all;
        for (const QList<QVariant> &call : m_spy)
            all.append(call.at(0).toString());
        return all;
    }

    bool waitFor(const QString &message)
    {
        return QTest::qWaitFor([&] { return messages().contains(message); }, 30000);
    }

private:
    QSignalSpy m_spy;
};

// An empty screen and a binding that registers no controller: the paint screen's tests need a
// "/home" to go to.
class HomeStandIn : public QWidget
{
public:
    explicit HomeStandIn(Frame &) {}
};

class NoControllers : public Bindings
{
public:
    void dependencies(ControllerRegistry &) override {}
};

// The frame with the host's real SQLite service and picture-folder gallery in a temporary
// folder, a home route, and a placeholder address that refuses at once, so the bundled background
// picture is used.
class PaintFixture
{
public:
    PaintFixture()
    {
        DraftImageProvider::resetDatabaseForTesting();
        AppConfig config = AppConfig::current();
        config.placeholderUrl = QUrl(QStringLiteral("https://127.0.0.1:1/placeholder.png"));
        AppConfig::setCurrent(config);
        ServiceRegistry::instance().registerService(ServiceNames::sqlite,
                                                    std::make_shared<HostSqliteService>(m_dir.filePath(QStringLiteral("databases"))));
        useGallery(std::make_shared<PictureFolderGallery>(galleryFolder()));
        frame.navigator().setRoutes({routePage<HomeStandIn, NoControllers>(QStringLiteral("/home"))});
    }

    ~PaintFixture()
    {
        frame.navigator().reset();
        DraftImageProvider::resetDatabaseForTesting();
        AppConfig::setCurrent(AppConfig());
    }

    QString galleryFolder() const { return m_dir.filePath(QStringLiteral("Pictures/Tintaro")); }
    QString databaseFile() const { return m_dir.filePath(QStringLiteral("databases/draft-image-db")); }
    void useGallery(std::shared_ptr<GallerySaver> gallery) { ServiceRegistry::instance().registerService(ServiceNames::gallery, std::move(gallery)); }

    // The routes a save or a leave goes to: the drafts screen and a stand-in home.
    void routeDraftsAndHome()
    {
        frame.navigator().setRoutes({routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image")),
                                     routePage<HomeStandIn, NoControllers>(QStringLiteral("/home"))});
    }

    // Opens the drafts screen in the active window and waits until it shows what is stored.
    DraftImageView *openDrafts()
    {
        if (!activate())
            return nullptr;
        frame.navigator().toNamed(QStringLiteral("/draft-image"));
        if (!frame.waitForRoute(QStringLiteral("/draft-image")))
            return nullptr;
        auto *view = qobject_cast<DraftImageView *>(frame.navigator().currentPage());
        if (!view || !QTest::qWaitFor([view] { return !view->isShowingPlaceholder(); }))
            return nullptr;
        QCoreApplication::processEvents();
        return view;
    }

    // Reopens draft id with a real tap on its card on the drafts screen, as a user does, and waits
    // for its canvas.
    PaintWidget *reopenDraft(qint64 id)
    {
        frame.navigator().toNamed(QStringLiteral("/draft-image"));
        if (!frame.waitForRoute(QStringLiteral("/draft-image")))
            return nullptr;
        auto *drafts = qobject_cast<DraftImageView *>(frame.navigator().currentPage());
        DraftCard *card = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            if (drafts->isShowingPlaceholder())
                return false;
            for (DraftCard *candidate : drafts->grid()->cards())
                card = candidate->id() == id ? candidate : card;
            return card != nullptr;
        }, 30000);
        if (!shown)
            return nullptr;
        QTest::mouseClick(drafts->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, card->geometry().center());
        if (!frame.waitForRoute(QStringLiteral("/PaintWidget")))
            return nullptr;
        auto *paint = qobject_cast<PaintWidget *>(frame.navigator().currentPage());
        if (!QTest::qWaitFor([paint] { return paint->canvas() != nullptr; }, 30000))
            return nullptr;
        QCoreApplication::processEvents();
        return paint;
    }

    // Opens the paint screen for picture id through the navigator, on top of a home screen when
    // beneath is true, and waits for its canvas.
    PaintWidget *openPaintScreen(bool beneath = false, qint64 id = 7, PictureView *lineArt = nullptr)
    {
        Navigator &navigator = frame.navigator();
        if (beneath) {
            navigator.toNamed(QStringLiteral("/home"));
            if (!frame.waitForRoute(QStringLiteral("/home")))
                return nullptr;
        }
        navigator.to(QStringLiteral("PaintWidget"), [lineArt, id](Frame &in) { return new PaintWidget(in, lineArt, id); });
        if (!frame.waitForRoute(QStringLiteral("/PaintWidget")))
            return nullptr;
        auto *paint = qobject_cast<PaintWidget *>(navigator.currentPage());
        if (!paint || !QTest::qWaitFor([paint] { return paint->canvas() != nullptr; }, 30000))
            return nullptr;
        QCoreApplication::processEvents();
        return paint;
    }

    QList<DraftImage> drafts()
    {
        QFuture<QList<DraftImage>> all = DraftImageProvider::instance().getAllDraftImages();
        return finished(all) ? all.result() : QList<DraftImage>();
    }

    // The content of the dialog on top, or null.
    QWidget *topDialog()
    {
        DialogFrame *top = frame.shell().dialogLayer()->top();
        return top ? top->content() : nullptr;
    }

    // Makes the window active, so its keyboard shortcuts answer.
    bool activate()
    {
        frame.shell().activateWindow();
        return QTest::qWaitForWindowActive(&frame.shell());
    }

    FrameFixture frame;

private:
    QTemporaryDir m_dir;
};

// The line art of a catalogue picture: a black ring around content (240, 300), radius 100 content
// units, on a transparent 1080 x 1350 picture; its line is 12 picture pixels wide.
inline QImage ringLineArt()
{
    QImage art(1080, 1350, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 12));
    painter.drawEllipse(QPointF(540, 675), 225, 225);
    return art;
}

// Where a content point lies in a capture or picture of the content's proportions.
inline QPoint inPicture(const QImage &picture, QPointF content)
{
    return (content * picture.width() / PaintWidget::contentWidth).toPoint();
}

// The screen's mode by name ("FreeStyleMode.draw"), readable in failed comparisons.
inline QString modeOf(PaintWidget *paint)
{
    return scribbo::toString(scribbo::freeStyleMode(paint->controller()));
}

inline QString nameOf(scribbo::FreeStyleMode mode)
{
    return scribbo::toString(mode);
}

inline scribbo::FreeStyleWidget *inputOf(PaintWidget *paint)
{
    return paint->canvas()->canvas()->freeStyleWidget();
}

// A stroke of real mouse events across the canvas, from one fraction of its size to another.
inline void drawStroke(PaintWidget *paint, QPointF from = {0.2, 0.3}, QPointF to = {0.7, 0.6})
{
    QWidget *input = inputOf(paint);
    const auto at = [input](QPointF fraction) {
        return QPoint(int(fraction.x() * input->width()), int(fraction.y() * input->height()));
    };
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, at(from));
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(input, at(from + (to - from) * step / 8.0));
    QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, at(to));
    QCoreApplication::processEvents();
}

// Where a point of the painting's content coordinates is shown, in the input layer's coordinates.
inline QPoint shownAt(PaintWidget *paint, QPointF content)
{
    return scribbo::contentToView(paint->controller(), inputOf(paint)->size()).map(content).toPoint();
}

// A stroke of real mouse events through points given in content coordinates, eight moves a leg.
inline void drawContentStroke(PaintWidget *paint, const QList<QPointF> &points)
{
    QWidget *input = inputOf(paint);
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, shownAt(paint, points.first()));
    for (qsizetype leg = 1; leg < points.size(); ++leg) {
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(input, shownAt(paint, points.at(leg - 1) + (points.at(leg) - points.at(leg - 1)) * step / 8.0));
    }
    QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, shownAt(paint, points.last()));
    QCoreApplication::processEvents();
}

template<class T = QAbstractButton>
T *button(QWidget *parent, const QString &name)
{
    return parent->findChild<T *>(name);
}

inline void click(QAbstractButton *target)
{
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
}

// A double click on target as the window system delivers it to the window: press and release,
// a turn of the event loop (the user's hand is slower than the program), then a press that
// completes the double click and its release.
inline void doubleClick(QWidget *target)
{
    static ulong time = 1000000;
    QWindow *window = target->window()->windowHandle();
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    const auto send = [&](QEvent::Type type, ulong timestamp) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(window, &event);
    };
    time += 10000;
    send(QEvent::MouseButtonPress, time);
    send(QEvent::MouseButtonRelease, time + 60);
    QCoreApplication::processEvents();
    send(QEvent::MouseButtonPress, time + 150);
    send(QEvent::MouseButtonDblClick, time + 150);
    send(QEvent::MouseButtonRelease, time + 210);
}

} // namespace coloring
