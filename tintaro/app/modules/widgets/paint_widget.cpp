/*
 * Runs the painting screen around one painter controller, which holds the strokes, mode, colour
 * and history. Buttons and shortcuts call methods that change the controller, and its valueChanged
 * signal brings the tool bar and stroke panel up to date. The canvas appears only once the
 * background picture has loaded, so code that uses it must cope with null until then. Saving and
 * rendering both start from captureCanvas. Leaving the screen and closing the window share one
 * dialog but differ in when they ask and what follows.
 */
#include "app/modules/widgets/paint_widget.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/helper/recent_colors.h"
#include "app/modules/home/views/widgets/render_image_dialog.h"
#include "app/modules/widgets/app_bar.h"
#include "app/modules/widgets/canvas_area.h"
#include "app/modules/widgets/color_picker.h"
#include "app/modules/widgets/color_picker_dialog.h"
#include "app/modules/widgets/draft_saving.h"
#include "app/modules/widgets/leave_dialog.h"
#include "app/modules/widgets/paint_tool_bar.h"
#include "app/modules/widgets/paint_tool_tips.h"
#include "app/modules/widgets/placeholder_background.h"
#include "app/modules/widgets/stroke_width_panel.h"
#include "framework/future_failure.h"
#include "framework/icons.h"
#include "framework/loading_overlay.h"
#include "framework/navigator.h"
#include "framework/notice_queue.h"
#include "framework/picture_view.h"
#include "framework/translations.h"
#include "framework/when_finished.h"

#include <scribbo.h>
#include <views/widgets/scribbo_widget.h>
#include <views/widgets/zoom_container.h>

#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The screen starts in draw mode with an opaque blue, 0xFF0284C7, and a stroke width of 5.
scribbo::PainterControllerValue firstValue()
{
    using namespace scribbo;
    return PainterControllerValue(PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0), ObjectSettings(),
                                                  TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0)));
}

const QString homeRoute = QStringLiteral("/home");
} // namespace

PaintWidget::PaintWidget(PictureView *lineArt, qint64 imageId, QWidget *parent)
    : QWidget(parent)
    , m_imageId(imageId)
    , m_controller(scribbo::PainterController::fromValue(firstValue()))
    , m_lineArt(lineArt)
    , m_bar(new AppBar(this))
    , m_back(m_bar->addLeadingButton(Icons::arrowLeft, {}))
    , m_render(m_bar->addAction(Icons::image, {}))
    , m_save(m_bar->addAction(Icons::contentSave, {}))
    , m_body(new QWidget(this))
    , m_canvasSlot(new QVBoxLayout)
    , m_strokePanel(new StrokeWidthPanel(m_body))
    , m_toolBar(new PaintToolBar(this))
{
    // The line art waits, hidden, for the canvas that will show it.
    if (m_lineArt) {
        // From here the screen owns the line art. The explicit hide matters, as Qt would otherwise
        // show the child together with its parent.
        m_lineArt->setParent(this);
        m_lineArt->hide();
        // The line art may become ready before or after the background arrives. Both events call
        // installFillRegions, and it does its work once both are there.
        connect(m_lineArt, &PictureView::stateChanged, this, &PaintWidget::installFillRegions);
    }
    m_back->setObjectName(QStringLiteral("back"));
    m_render->setObjectName(QStringLiteral("render"));
    m_save->setObjectName(QStringLiteral("saveDraft"));

    // The screen holds the keyboard focus itself, so no button wears a focus frame at first.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    setAutoFillBackground(true);
    QPalette page = palette();
    // This is the colour setAutoFillBackground fills the page with.
    page.setColor(QPalette::Window, QColor::fromRgba(0xFFEEEEEE));
    setPalette(page);

    // The stroke-width panel sits below the canvas, never over it, and keeps its room while it is
    // hidden so the canvas does not jump when the mode changes.
    QSizePolicy panelPolicy = m_strokePanel->sizePolicy();
    panelPolicy.setRetainSizeWhenHidden(true);
    m_strokePanel->setSizePolicy(panelPolicy);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // The canvas slot takes all the spare height through its stretch of 1; the panel keeps its
    // own.
    bodyLayout->addLayout(m_canvasSlot, 1);
    bodyLayout->addWidget(m_strokePanel, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_toolBar);

    // Notices after a save rest above the tools and let strokes through to the canvas.
    NoticeQueue::instance().keepClearOf(m_toolBar);
    NoticeQueue::instance().keepClearOf(m_strokePanel);

    connect(m_back, &QToolButton::clicked, this, &PaintWidget::requestBack);
    connect(m_render, &QToolButton::clicked, this, &PaintWidget::renderAndDisplayImage);
    connect(m_save, &QToolButton::clicked, this, &PaintWidget::saveImageToDraft);
    connect(m_toolBar, &PaintToolBar::undoPressed, this, &PaintWidget::undo);
    connect(m_toolBar, &PaintToolBar::redoPressed, this, &PaintWidget::redo);
    connect(m_toolBar, &PaintToolBar::erasePressed, this, &PaintWidget::toggleFreeStyleErase);
    connect(m_toolBar, &PaintToolBar::fillPressed, this, &PaintWidget::toggleFreeStyleFill);
    connect(m_toolBar, &PaintToolBar::drawPressed, this, &PaintWidget::toggleFreeStyleDraw);
    connect(m_toolBar, &PaintToolBar::colorPressed, this, &PaintWidget::colorPickerDialog);
    connect(m_strokePanel, &StrokeWidthPanel::strokeWidthChanged, this, &PaintWidget::setFreeStyleStrokeWidth);
    connect(m_controller.get(), &scribbo::PainterController::valueChanged, this, &PaintWidget::showState);
    connect(&Translations::instance(), &Translations::localeChanged, this, &PaintWidget::retranslate);
    addShortcuts();
    retranslate();
    // The connection above reports only later changes, so the first state is shown by hand.
    showState();
    // The load finishes later, so the screen is already in use without a canvas; m_canvas and
    // m_canvasArea stay null until installBackground.
    initBackground();
}

PaintWidget::~PaintWidget()
{
    // The canvas reads the controller until it is gone, so it goes first.
    delete m_body;
    // m_lineArt is a QPointer, so it is null here if deleting the body already took the line art
    // along. If no canvas was ever made, the picture is still a child of this screen and is
    // deleted now.
    delete m_lineArt;
}

void PaintWidget::initBackground()
{
    // The result is read only when no failure is reported; otherwise the bundled picture takes its
    // place, so a failed load still leads to a canvas.
    whenFinished(this, PlaceholderBackground::load(), [this](QFuture<QImage> loaded) {
        installBackground(futureFailure(loaded).isEmpty() ? loaded.result() : PlaceholderBackground::bundled());
    });
}

void PaintWidget::installBackground(const QImage &image)
{
    // The background is installed once. A second one would change the content size under existing
    // strokes and add another canvas.
    if (!m_backgroundImage.isNull() || image.isNull())
        return;
    m_backgroundImage = image;
    // The height follows the picture's proportions: 1200 by 1600 pixels gives 480 * 1600 / 1200, a
    // content size of 480 by 640. The null check above keeps the width from being zero.
    m_controller->setContentSize(QSizeF(contentWidth, contentWidth * image.height() / image.width()));
    m_controller->setBackground(scribbo::backgroundDrawable(image));
    // This must follow setContentSize, because an empty content size makes it return without doing
    // anything.
    installFillRegions();

    m_canvas = new scribbo::Scribbo(m_controller.get(), m_lineArt, scribbo::Scribbo::_defaultBuilder);
    if (m_lineArt)
        m_lineArt->show();
    m_canvasArea = new CanvasArea(image.size(), m_canvas, m_body);
    m_canvasSlot->addWidget(m_canvasArea);
}

void PaintWidget::installFillRegions()
{
    const QSizeF contentSize = m_controller->contentSize();
    // Returning early is normal here: whichever of the line art and the background comes first
    // finds the other missing, and the later one completes the work.
    if (!m_lineArt || m_lineArt->state() != PictureView::State::Ready || contentSize.isEmpty())
        return;
    const QImage &lineArt = m_lineArt->image();
    // Where the line art overlay shows the picture over the painting.
    const QRectF shown = PictureView::fittedRect(lineArt.size(), QRectF(QPointF(0, 0), contentSize));
    // The regions are built for the rectangle in which the line art is shown, not for its own
    // pixel size, so that fills meet the lines the user sees.
    m_controller->setFillRegions(std::make_shared<scribbo::LineArtRegions>(lineArt, shown));
}

CanvasCapture::Canvas PaintWidget::captureCanvas() const
{
    const scribbo::PainterControllerValue &value = m_controller->value();
    return {value.drawables(), value.background(), m_canvas ? m_controller->contentSize() : QSizeF(),
            m_lineArt ? m_lineArt->image() : QImage()};
}

void PaintWidget::showState()
{
    // This runs at every change of the controller's value, also in the middle of a stroke, so what
    // it calls should stay cheap.
    m_toolBar->showState(*m_controller);
    m_strokePanel->showState(scribbo::freeStyleMode(*m_controller), scribbo::freeStyleStrokeWidth(*m_controller));
}

void PaintWidget::toggleFreeStyleDraw()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::draw);
}

void PaintWidget::toggleFreeStyleErase()
{
    // Erase is the only tool that switches itself off: a second press ends in mode none. Pressing
    // draw or fill again leaves that mode on.
    const bool erasing = scribbo::freeStyleMode(*m_controller) == scribbo::FreeStyleMode::erase;
    scribbo::setFreeStyleMode(*m_controller, erasing ? scribbo::FreeStyleMode::none : scribbo::FreeStyleMode::erase);
}

void PaintWidget::toggleFreeStyleFill()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::fill);
}

void PaintWidget::undo()
{
    m_controller->undo();
}

void PaintWidget::redo()
{
    m_controller->redo();
}

void PaintWidget::setFreeStyleStrokeWidth(double width)
{
    scribbo::setFreeStyleStrokeWidth(*m_controller, width);
}

void PaintWidget::zoomIn()
{
    // The zoom shortcuts are active from the start, so they can arrive before there is a canvas;
    // then they do nothing.
    if (m_canvas)
        m_canvas->canvas()->zoomContainer()->zoomIn();
}

void PaintWidget::zoomOut()
{
    if (m_canvas)
        m_canvas->canvas()->zoomContainer()->zoomOut();
}

void PaintWidget::fitPicture()
{
    if (m_canvas)
        m_canvas->canvas()->zoomContainer()->fit();
}

void PaintWidget::colorPickerDialog()
{
    // The dialog changes the controller's colour while it is open, so the old one is kept for
    // comparison. Going from blue to red and back to blue adds no recent colour.
    const QRgb before = scribbo::freeStyleColor(*m_controller);
    auto *dialog = new ColorPickerDialog(QColor::fromRgba(before));
    dialog->picker()->setRecentColors(RecentColors::load());
    // Every way of closing the dialog (its button, the backdrop, Escape) ends in its deletion.
    connect(dialog, &QObject::destroyed, this, [this, before] {
        const QRgb picked = scribbo::freeStyleColor(*m_controller);
        if (picked != before)
            RecentColors::add(picked);
    });
    // Each change in the picker is applied at once, alpha included, so closing the dialog by any
    // route keeps the colour and there is nothing to confirm.
    connect(dialog, &ColorPickerDialog::colorChanged, this,
            [this](const QColor &color) { scribbo::setFreeStyleColor(*m_controller, color.rgba()); });
    // Only the dialog's own button switches to drawing; closing it by Escape or the backdrop
    // leaves the mode as it was.
    connect(dialog, &ColorPickerDialog::closePressed, this, [this] {
        // A colour is picked to paint with: drawing, unless it was picked to fill with.
        if (scribbo::freeStyleMode(*m_controller) != scribbo::FreeStyleMode::fill)
            toggleFreeStyleDraw();
        Navigator::instance().back();
    });
    Navigator::instance().showDialog(dialog);
}

void PaintWidget::saveImageToDraft()
{
    // The empty function means that nothing has to follow the save.
    saveDraft({});
}

void PaintWidget::saveDraft(const std::function<void()> &written)
{
    const CanvasCapture::Canvas canvas = captureCanvas();
    // With nothing painted no draft is written and written is not called, so a caller must not
    // count on it running.
    if (canvas.drawables.isEmpty()) {
        LoadingOverlay::showOverlay();
        AppSnackBarUtil::infoSnackBar(translate(QStringLiteral("noChangeMessage")));
        LoadingOverlay::dismissOverlay();
        return;
    }
    // This screen is the context of the connection, so if it is gone when the save ends, neither
    // the list nor the callback is touched.
    connect(DraftSaving::start(m_imageId, canvas), &DraftSaving::saved, this, [this, written](const scribbo::DrawableList &saved) {
        // Strokes added while the save was running are missing from this list, so hasUnsavedWork
        // still reports them.
        m_savedDrawables = saved;
        // Calling an empty std::function throws, and saveImageToDraft passes one.
        if (written)
            written();
    });
}

void PaintWidget::renderAndDisplayImage()
{
    // The picture is rendered here, before the dialog opens, so the dialog shows the painting as
    // it was at the press.
    Navigator::instance().showDialog(new RenderImageDialog(CanvasCapture::renderedPng(captureCanvas())));
}

void PaintWidget::requestBack()
{
    // Home, as the only screen: leaving a painting never piles screens up.
    const auto goHome = [] { Navigator::instance().offAllNamed(homeRoute); };
    // Strokes on the canvas bring up the dialog even when they are already saved. The window's
    // check, hasUnsavedWork, compares with the last save instead.
    if (!m_controller->value().drawables().isEmpty()) {
        // Going home closes the dialog and leaves at once, also for "save", whose save completes
        // over the home screen.
        openLeaveDialog(goHome, [this, goHome] {
            // The save must start before going home, since it captures the canvas of a screen that
            // is about to be left.
            saveImageToDraft();
            goHome();
        });
    } else if (Navigator::instance().canPop()) {
        Navigator::instance().back();
    } else {
        goHome();
    }
}

bool PaintWidget::hasUnsavedWork() const
{
    const scribbo::DrawableList drawables = m_controller->value().drawables();
    // After a save of three strokes, undoing one counts as unsaved work again, while undoing all
    // three does not, as an empty painting has nothing to save.
    return !drawables.isEmpty() && !(drawables == m_savedDrawables);
}

// The window closes only once the save is written; a failed save keeps it open.
void PaintWidget::settleUnsavedWork(std::function<void()> close)
{
    // Both actions hold their own copy of close, because the answer comes after this function has
    // returned. Cancel never calls it, which keeps the window open.
    openLeaveDialog(
            [close] {
                // No change of screen takes the dialog away here, unlike in requestBack, so each
                // action closes it first.
                Navigator::instance().back();
                close();
            },
            [this, close] {
                Navigator::instance().back();
                // Here close is what runs after the write, so it waits for the saved signal.
                saveDraft(close);
            });
}

void PaintWidget::openLeaveDialog(const std::function<void()> &discard, const std::function<void()> &save)
{
    auto *dialog = new LeaveDialog;
    connect(dialog, &LeaveDialog::cancelPressed, this, [] { Navigator::instance().back(); });
    connect(dialog, &LeaveDialog::discardPressed, this, discard);
    connect(dialog, &LeaveDialog::savePressed, this, save);
    // The dialog is shown last, when its three answers are connected.
    Navigator::instance().showDialog(dialog);
}

bool PaintWidget::acceptsShortcuts() const
{
    // Keeps keys such as Ctrl+Z or F from changing the painting beneath an open dialog.
    return !Navigator::instance().isDialogOpen();
}

void PaintWidget::addShortcuts()
{
    const auto bind = [this](const QKeySequence &keys, void (PaintWidget::*action)()) {
        auto *shortcut = new QShortcut(keys, this);
        // The dialog check is made at each press, not when the key is bound, so the shortcuts need
        // no switching on and off.
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (acceptsShortcuts())
                (this->*action)();
        });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Z), &PaintWidget::undo);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &PaintWidget::redo);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Y), &PaintWidget::redo);
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), &PaintWidget::saveImageToDraft);
    bind(QKeySequence(Qt::Key_F), &PaintWidget::toggleFreeStyleFill);
    // Two bindings lead to zooming in, because on many layouts plus is typed with Shift on the
    // equals key.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), &PaintWidget::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), &PaintWidget::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), &PaintWidget::zoomOut);
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), &PaintWidget::fitPicture);

    // Escape and Alt+Left are the back request; with a dialog open they close the dialog instead.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        // These two do not go through bind, whose check would silence them just when they have a
        // dialog to close.
        auto *back = new QShortcut(keys, this);
        connect(back, &QShortcut::activated, this, [this] {
            if (Navigator::instance().isDialogOpen())
                Navigator::instance().back();
            else
                requestBack();
        });
    }
}

void PaintWidget::retranslate()
{
    using PaintToolTips::Tool;
    // The app bar buttons were created with empty texts, so the call in the constructor gives them
    // their first tooltips; later calls follow the locale.
    m_render->setToolTip(PaintToolTips::text(Tool::render));
    m_save->setToolTip(PaintToolTips::text(Tool::saveDraft));
    m_back->setToolTip(PaintToolTips::text(Tool::back));
}
