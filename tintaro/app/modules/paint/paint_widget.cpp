/*
 * Runs one painting session, joining the controller that holds the painting with the canvas, the
 * tools and the autosave journal. The constructor wires the tools and asks for a background; once
 * that is there, installBackground() builds the canvas and applyOpening() restores stored work and
 * starts the autosave. Presses and shortcuts change the controller, whose valueChanged signal
 * brings the tools up to date. m_canvas and m_autosave are set only on that path, so the methods
 * test them first. Comparing the drawables with those last saved decides whether leaving has to
 * ask.
 */
#include "app/modules/paint/paint_widget.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/color/color_picker.h"
#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/color/palette/palette_panel.h"
#include "app/modules/paint/brush_panel.h"
#include "app/modules/paint/canvas_area.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/line_art_failed_line.h"
#include "app/modules/paint/paint_screen_arrangement.h"
#include "app/modules/paint/paint_tool_bar.h"
#include "app/modules/paint/paint_tool_tips.h"
#include "app/modules/paint/picture_printing.h"
#include "app/modules/paint/placeholder_background.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "app/modules/paint/work/draft_saving.h"
#include "app/modules/paint/work/painting_autosave.h"
#include "app/modules/timelapse/views/replay_dialog.h"
#include "app/modules/widgets/app_bar.h"
#include "app/modules/widgets/confirm_dialog.h"
#include "app/pictures/image_helper.h"
#include "app/preferences/recent_colors.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/icons.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/loading_overlay.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "framework/widgets/picture_view.h"

#include <scribbo.h>
#include <views/widgets/scribbo_widget.h>
#include <views/widgets/zoom_container.h>

#include <controllers/document/painting_journal.h>
#include <controllers/drawables/image_drawable.h>

#include <QHBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>
#include <QtConcurrent/QtConcurrentRun>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The settings a painting begins with: draw mode and a colour whose leading FF makes it opaque.
// applyOpening() restores stored work on top of them later.
scribbo::PainterControllerValue firstValue()
{
    using namespace scribbo;
    return PainterControllerValue(PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0), ObjectSettings(),
                                                  TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0)));
}

const QString homeRoute = QStringLiteral("/home");

// Only the id is set; paper, painting and journal keep their defaults, so a fresh picture goes
// through the same steps as a stored one.
PaintOpening blankOpening(qint64 imageId)
{
    PaintOpening opening;
    opening.imageId = imageId;
    return opening;
}
} // namespace

PaintWidget::PaintWidget(Frame &frame, PictureView *lineArt, qint64 imageId, QWidget *parent)
    : PaintWidget(frame, lineArt, blankOpening(imageId), parent)
{
}

// Initialisers run in the order the members are declared, not as written here, so a member used by
// another must be declared before it: m_opening before m_origin, m_controller before m_palette,
// m_body before the panels inside it. m_origin is kept apart because applyOpening() empties
// m_opening, while rendering and replay still ask for the origin afterwards.
PaintWidget::PaintWidget(Frame &frame, PictureView *lineArt, PaintOpening opening, QWidget *parent)
    : QWidget(parent)
    , m_imageId(opening.imageId)
    , m_controller(scribbo::PainterController::fromValue(firstValue()))
    , m_frame(frame)
    , m_lineArt(lineArt)
    , m_opening(std::move(opening))
    , m_origin(m_opening->origin)
    , m_bar(new AppBar(this))
    , m_back(m_bar->addLeadingButton(Icons::arrowLeft, {}))
    , m_render(m_bar->addAction(Icons::image, {}))
    , m_save(m_bar->addAction(Icons::contentSave, {}))
    , m_startOver(m_bar->addAction(Icons::fileRestore, {}))
    , m_print(m_bar->addAction(Icons::printer, {}))
    , m_lineArtFailed(new LineArtFailedLine(this))
    , m_body(new QWidget(this))
    , m_canvasSlot(new QVBoxLayout)
    , m_brushPanel(new BrushPanel(m_body))
    , m_palette(new PalettePanel(*m_controller, m_body))
    , m_toolBar(new PaintToolBar(this))
{
    // The line art waits, hidden, for the canvas that will show it.
    if (m_lineArt) {
        m_lineArt->setParent(this);
        m_lineArt->hide();
        // The line art may become ready, or fail, before or after the canvas exists, and a retry
        // can change its state again, so both slots follow each change.
        connect(m_lineArt, &PictureView::stateChanged, this, &PaintWidget::installFillRegions);
        connect(m_lineArt, &PictureView::stateChanged, this, &PaintWidget::showLineArtState);
    }
    connect(m_lineArtFailed, &LineArtFailedLine::retryPressed, this, [this] {
        if (m_lineArt)
            m_lineArt->retry();
    });
    m_back->setObjectName(QStringLiteral("back"));
    m_startOver->setObjectName(QStringLiteral("startOver"));
    // Offered for a stored draft, whole or flattened, but not for a fresh or a recovered painting.
    m_startOver->setVisible(m_origin == PaintOpening::Origin::draft || m_origin == PaintOpening::Origin::flattenedDraft);
    m_render->setObjectName(QStringLiteral("render"));
    m_save->setObjectName(QStringLiteral("saveDraft"));
    m_print->setObjectName(QStringLiteral("print"));

    // The screen holds the keyboard focus itself, so no button wears a focus frame at first.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // The theme's backdrop around the paper.
    setBackgroundRole(QPalette::Mid);
    setAutoFillBackground(true);

    // The stroke-width panel sits below the canvas, never over it, and keeps its room while it is
    // hidden so the canvas does not jump when the mode changes.
    QSizePolicy panelPolicy = m_brushPanel->sizePolicy();
    panelPolicy.setRetainSizeWhenHidden(true);
    m_brushPanel->setSizePolicy(panelPolicy);
    auto *canvasColumn = new QVBoxLayout;
    canvasColumn->setSpacing(0);
    // The slot is empty until installBackground() adds the canvas; its stretch gives the canvas
    // the height the tools leave over.
    canvasColumn->addLayout(m_canvasSlot, 1);
    auto *bodyRow = new QHBoxLayout(m_body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    bodyRow->addLayout(canvasColumn, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_lineArtFailed);
    layout->addWidget(m_body, 1);
    // The tools beside the canvas in a wide window and under it in a narrow one, where notices
    // after a save rest above them and let strokes through to the canvas.
    new PaintScreenArrangement(m_frame.notices(), {this, m_body, layout, bodyRow, canvasColumn, m_toolBar, m_brushPanel, m_palette});

    connect(m_back, &QToolButton::clicked, this, &PaintWidget::requestBack);
    connect(m_render, &QToolButton::clicked, this, &PaintWidget::renderAndDisplayImage);
    connect(m_save, &QToolButton::clicked, this, &PaintWidget::saveImageToDraft);
    connect(m_startOver, &QToolButton::clicked, this, &PaintWidget::requestStartOver);
    connect(m_print, &QToolButton::clicked, this, &PaintWidget::printPicture);
    connect(m_toolBar, &PaintToolBar::undoPressed, this, &PaintWidget::undo);
    connect(m_toolBar, &PaintToolBar::redoPressed, this, &PaintWidget::redo);
    connect(m_toolBar, &PaintToolBar::erasePressed, this, &PaintWidget::toggleFreeStyleErase);
    connect(m_toolBar, &PaintToolBar::fillPressed, this, &PaintWidget::toggleFreeStyleFill);
    connect(m_toolBar, &PaintToolBar::drawPressed, this, &PaintWidget::toggleFreeStyleDraw);
    connect(m_toolBar, &PaintToolBar::colorPressed, this, &PaintWidget::colorPickerDialog);
    connect(m_toolBar, &PaintToolBar::pickPressed, this, &PaintWidget::pickColor);
    connect(m_toolBar, &PaintToolBar::insideLinesToggled, this, &PaintWidget::setInsideLines);
    connect(m_brushPanel, &BrushPanel::strokeWidthChanged, this, &PaintWidget::setFreeStyleStrokeWidth);
    connect(m_brushPanel, &BrushPanel::brushKindPressed, this, &PaintWidget::chooseBrush);
    connect(m_palette, &PalettePanel::moreColorsPressed, this, &PaintWidget::colorPickerDialog);
    connect(m_controller.get(), &scribbo::PainterController::valueChanged, this, &PaintWidget::showState);
    // A colour taken from the painting is one the user chose, like one from the picker.
    connect(m_controller.get(), &scribbo::PainterController::colorPicked, this, [](QRgb color) { RecentColors::add(color); });
    whenLanguageChanges(this, [this] { retranslate(); });
    addShortcuts();
    // The signals connected above report only later changes, so texts, tools and failure line are
    // brought up to date once by hand.
    retranslate();
    showState();
    showLineArtState();
    // Comes last: with paper at hand the canvas is built and the stored work restored before this
    // call returns, which needs the layouts and connections in place.
    initBackground();
}

// Members such as m_controller are destroyed after this body but before the QWidget base deletes
// the remaining children. A canvas left to the base would outlive the controller it reads.
PaintWidget::~PaintWidget()
{
    // Nothing of a painting that matches what is stored needs keeping for the next start.
    if (m_autosave && !hasUnsavedWork())
        m_autosave->end();
    // The canvas reads the controller until it is gone, so it goes first.
    delete m_body;
    delete m_lineArt;
}

void PaintWidget::initBackground()
{
    // Paper that came with the opening is used within this call; otherwise the canvas has to wait
    // for the placeholder.
    if (!m_opening->paper.isNull()) {
        installBackground(m_opening->paper);
        return;
    }
    whenFinished(this, PlaceholderBackground::load(m_frame.pictures()), [this](QFuture<QImage> loaded) {
        // The failure is looked at first, because result() throws on a future that holds an
        // exception. A failed load falls back to the bundled background, so the canvas does not
        // depend on the loading.
        installBackground(futureFailure(loaded).isEmpty() ? loaded.result() : PlaceholderBackground::bundled());
    });
}

void PaintWidget::installBackground(const QImage &image)
{
    // A second image is refused, so the canvas and the autosave are created once. A null image is
    // refused as well: its width of 0 would be the divisor below.
    if (!m_backgroundImage.isNull() || image.isNull())
        return;
    m_backgroundImage = image;
    // The content's width is fixed and its height follows the image's proportions: an image of
    // 1000 by 1500 gives a height of one and a half times contentWidth.
    m_controller->setContentSize(QSizeF(contentWidth, contentWidth * image.height() / image.width()));
    m_controller->setBackground(scribbo::backgroundDrawable(image));
    // Needs the content size set above. If the line art is not ready yet, its stateChanged signal
    // calls this again.
    installFillRegions();

    m_canvas = new scribbo::Scribbo(m_controller.get(), m_lineArt, scribbo::Scribbo::_defaultBuilder);
    if (m_lineArt)
        m_lineArt->show();
    m_canvasArea = new CanvasArea(image.size(), m_canvas, m_body);
    m_canvasSlot->addWidget(m_canvasArea);
    // Comes after the content size is set, because a flattened draft is stretched over exactly
    // that area.
    applyOpening();
}

// Restores in layers: the stored painting or flattened picture first, then the journal's later
// steps on top. Only then are the saved drawables noted and the autosave started, so that both
// begin from the finished result. The opening is moved out and reset, so this can run only once,
// and what it carried is released at the end.
void PaintWidget::applyOpening()
{
    PaintOpening opening = std::move(*m_opening);
    m_opening.reset();
    QByteArray base = opening.document;
    if (opening.painting) {
        scribbo::PaintingDocument::restore(*m_controller, *opening.painting);
    } else if (!opening.flattenedDraft.isNull()) {
        // A draft kept only as a picture becomes a single image drawable that fills the content;
        // new strokes go over it.
        const QRectF content(QPointF(0, 0), m_controller->contentSize());
        m_controller->restoreHistory(
                {std::make_shared<scribbo::ImageDrawable>(opening.flattenedDraft, content, opening.flattenedDraftPng)}, {}, {});
    }
    if (!opening.journal.isEmpty()) {
        // Nothing is rolled back when an entry fails: the steps before it stay on the canvas. If 7
        // of 10 were applied, the log names entry 8.
        const scribbo::PaintingJournal::ReplayResult replayed = scribbo::PaintingJournal::replay(*m_controller, opening.journal);
        if (!replayed.complete()) {
            Log::error(this, QStringLiteral("recover - error: picture %1: journal entry %2 of %3: %4")
                                     .arg(m_imageId).arg(replayed.applied + 1).arg(opening.journal.size()).arg(replayed.error));
        }
        // After a replay the stored document no longer describes the painting, so it is dropped
        // and encoded anew below. A painting without drawables and history leaves the base empty.
        base.clear();
    }
    // A history with everything undone is still a painting to keep.
    if (base.isEmpty() && (!m_controller->value().drawables().isEmpty() || m_controller->canUndo() || m_controller->canRedo()))
        base = scribbo::PaintingDocument::encode(scribbo::PaintingDocument::stateOf(*m_controller));
    // A recovered painting matches no save. Without saved drawables hasUnsavedWork() answers true,
    // even before another stroke is made.
    if (opening.origin == PaintOpening::Origin::recovered)
        m_savedDrawables.reset();
    else
        m_savedDrawables = m_controller->value().drawables();

    PaintingJournalStore::Sitting sitting;
    sitting.pictureId = m_imageId;
    // The address of the line art on the screen comes first; the one from the opening serves when
    // there is no line art widget.
    sitting.lineArtUrl = m_lineArt ? m_lineArt->url().toString() : opening.lineArtUrl;
    sitting.unsaved = opening.origin == PaintOpening::Origin::recovered;
    // A line art from the network is found again by its address; one at hand is kept with the
    // sitting.
    QFuture<QByteArray> lineArt = QtFuture::makeReadyFuture(QByteArray());
    // Encoding runs on the pool, so the image is captured by value: the copy shares its pixels and
    // does not depend on the widget. Handing over a future lets painting begin while the encoding
    // is still running.
    if (m_lineArt && m_lineArt->url().isEmpty() && m_lineArt->state() == PictureView::State::Ready)
        lineArt = QtConcurrent::run(BackgroundWork::pool(), [image = m_lineArt->image()] { return ImageHelper::pngOf(image); });
    m_autosave = new PaintingAutosave(*m_controller, sitting, QtFuture::makeReadyFuture(base), lineArt, this);
}

void PaintWidget::installFillRegions()
{
    const QSizeF contentSize = m_controller->contentSize();
    // The background and the line art arrive in either order. The call for the first one ends
    // here, and the call for the second finds both and installs the regions.
    if (!m_lineArt || m_lineArt->state() != PictureView::State::Ready || contentSize.isEmpty())
        return;
    const QImage &lineArt = m_lineArt->image();
    // Where the line art overlay shows the picture over the painting.
    const QRectF shown = PictureView::fittedRect(lineArt.size(), QRectF(QPointF(0, 0), contentSize));
    // The regions get the same rectangle the overlay is drawn in, so that their borders lie under
    // the visible lines.
    m_controller->setFillRegions(std::make_shared<scribbo::LineArtRegions>(lineArt, shown));
}

// Saving, rendering, printing, replay and copying all start from this one set of values. An empty
// size means there is no canvas yet, and a null image that the picture has no line art.
CanvasCapture::Canvas PaintWidget::captureCanvas() const
{
    const scribbo::PainterControllerValue &value = m_controller->value();
    return {value.drawables(), value.background(), m_canvas ? m_controller->contentSize() : QSizeF(),
            m_lineArt ? m_lineArt->image() : QImage()};
}

void PaintWidget::showLineArtState()
{
    // Without an address there is nothing to load again, so no retry is offered.
    m_lineArtFailed->setVisible(m_lineArt && m_lineArt->state() == PictureView::State::Failed && !m_lineArt->url().isEmpty());
}

bool PaintWidget::lineArtMissing() const
{
    // Lines still loading count as missing just as failed ones do; a picture that has no line art
    // at all does not.
    return m_lineArt && m_lineArt->state() != PictureView::State::Ready;
}

// Runs at each change of the controller's value, so also during a stroke; the tool bar does its
// own comparison to avoid drawing its icons each time.
void PaintWidget::showState()
{
    m_toolBar->showState(*m_controller);
    m_brushPanel->showState(scribbo::freeStyleSettings(*m_controller));
}

// Sets the mode outright rather than switching it back and forth, so a second press keeps drawing
// on. chooseBrush() and the colour dialog rely on that.
void PaintWidget::toggleFreeStyleDraw()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::draw);
}

// Pressed again, the eraser stays the tool: the canvas is never left without one.
void PaintWidget::toggleFreeStyleErase()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::erase);
}

void PaintWidget::toggleFreeStyleFill()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::fill);
}

void PaintWidget::chooseBrush(scribbo::BrushKind kind)
{
    scribbo::setFreeStyleBrush(*m_controller, kind);
    // Choosing a brush also ends erasing, filling or picking, so the next stroke is drawn with it.
    toggleFreeStyleDraw();
}

void PaintWidget::pickColor()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::pick);
}

void PaintWidget::setInsideLines(bool on)
{
    scribbo::setFreeStyleInsideLines(*m_controller, on);
}

void PaintWidget::toggleInsideLines()
{
    // Reads the flag from the controller, not from the button; the button follows through
    // showState().
    setInsideLines(!scribbo::freeStyleInsideLines(*m_controller));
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
    // The shortcuts are bound before the canvas exists, so a zoom key may arrive when there is
    // nothing to zoom.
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
    // Colours are applied live while the dialog is open. The one from the start is kept so that
    // closing can tell whether it changed, and only the final colour joins the recent ones.
    const QRgb before = scribbo::freeStyleColor(*m_controller);
    auto *dialog = new ColorPickerDialog(QColor::fromRgba(before));
    dialog->picker()->setRecentColors(RecentColors::load());
    // Every way of closing the dialog (its button, the backdrop, Escape) ends in its deletion.
    connect(dialog, &QObject::destroyed, this, [this, before] {
        const QRgb picked = scribbo::freeStyleColor(*m_controller);
        if (picked != before) {
            // Settled on: the colour it replaced becomes the second colour.
            scribbo::setFreeStyleColor(*m_controller, before);
            // With the old colour put back first, this counts as one change from old to new.
            // Opened on blue and closed on red after passing green, it leaves red as the colour
            // and blue as the second one; green is forgotten.
            scribbo::pickFreeStyleColor(*m_controller, picked);
            RecentColors::add(picked);
        }
    });
    connect(dialog, &ColorPickerDialog::colorChanged, this,
            [this](const QColor &color) { scribbo::setFreeStyleColor(*m_controller, color.rgba()); });
    connect(dialog, &ColorPickerDialog::closePressed, this, [this] {
        // A colour is picked to paint with: drawing, unless it was picked to fill with.
        if (scribbo::freeStyleMode(*m_controller) != scribbo::FreeStyleMode::fill)
            toggleFreeStyleDraw();
        m_frame.navigator().back();
    });
    m_frame.navigator().showDialog(dialog);
}

void PaintWidget::saveImageToDraft()
{
    // Nothing has to follow this save; saveDraft() tests for an empty function before calling it.
    saveDraft({});
}

// Returns whether a save was started, not whether it succeeded. On false the user has been shown a
// notice and written is never called; on true written runs later, once the draft is reported as
// saved.
bool PaintWidget::saveDraft(const std::function<void()> &written)
{
    // Captured once, so the checks below and the save work on the same drawables.
    const CanvasCapture::Canvas canvas = captureCanvas();
    // An empty painting is worth storing only over a draft that holds more.
    if (canvas.drawables.isEmpty() && m_savedDrawables && m_savedDrawables->isEmpty()) {
        m_frame.loading().showOverlay();
        AppSnackBarUtil::infoSnackBar(m_frame.notices(), translate(QStringLiteral("noChangeMessage")));
        m_frame.loading().dismissOverlay();
        return false;
    }
    // A draft without its lines would be a draft of nothing; the journal keeps the painting
    // until they are there.
    if (lineArtMissing()) {
        Log::error(this, QStringLiteral("saveImageToDraft - error: draft %1: the line art is not loaded").arg(m_imageId));
        AppSnackBarUtil::errorSnackBar(m_frame.notices(), translate(QStringLiteral("lineArtNeeded")));
        return false;
    }
    // Steps not yet in the journal are written there first, so that it holds the painting should
    // the draft fail to be stored.
    if (m_autosave)
        m_autosave->flush();
    // Encoded in the same call as the capture above, with no chance for a stroke in between, so
    // document and picture show the same painting.
    const QByteArray document = scribbo::PaintingDocument::encode(scribbo::PaintingDocument::stateOf(*m_controller));
    const QString lineArtUrl = m_lineArt ? m_lineArt->url().toString() : QString();
    connect(DraftSaving::start(m_frame, m_imageId, canvas, document, lineArtUrl), &DraftSaving::saved, this,
            [this, written](const scribbo::DrawableList &saved) {
                // The drawables that were stored become the measure, not those on the canvas by
                // now: a stroke added while the save was running still counts as unsaved.
                m_savedDrawables = saved;
                if (written)
                    written();
            });
    return true;
}

void PaintWidget::renderAndDisplayImage()
{
    // Rendered once, so the dialog shows the painting as it was when it was opened.
    auto *dialog = new RenderImageDialog(CanvasCapture::renderedPng(captureCanvas()));
    connect(dialog, &RenderImageDialog::printPressed, this, &PaintWidget::printPicture);
    // A draft kept only as its picture holds no steps to replay.
    if (m_origin == PaintOpening::Origin::flattenedDraft)
        dialog->setReplayUnavailable(QStringLiteral("tipReplayUnavailable"));
    else
        connect(dialog, &RenderImageDialog::replayPressed, this, &PaintWidget::replayPainting);
    m_frame.navigator().showDialog(dialog);
}

void PaintWidget::printPicture()
{
    // The app bar, the shortcut and the render dialog all lead here, so the test for a canvas
    // stands here and not with each of them.
    if (!m_canvas)
        return;
    PicturePrinting::openPreview(this, captureCanvas());
}

void PaintWidget::replayPainting()
{
    // A flattened draft began as one picture, so its earlier strokes are unknown. m_origin still
    // says so after new strokes have been added.
    if (!m_canvas || m_origin == PaintOpening::Origin::flattenedDraft)
        return;
    // The dialog gets encoded bytes rather than the controller, so playing the steps leaves the
    // open painting alone.
    const QByteArray document = scribbo::PaintingDocument::encode(scribbo::PaintingDocument::stateOf(*m_controller));
    m_frame.navigator().showDialog(new ReplayDialog(document, captureCanvas()));
}

void PaintWidget::copyPicture()
{
    if (!m_canvas)
        return;
    QGuiApplication::clipboard()->setImage(CanvasCapture::renderedPicture(captureCanvas()));
    AppSnackBarUtil::infoSnackBar(m_frame.notices(), translate(QStringLiteral("pictureCopied")));
}

// While work is unsaved the journal is not ended and stays for a recovery; navigate runs in both
// cases. It comes last because it may take this screen away.
void PaintWidget::leave(const std::function<void()> &navigate)
{
    if (m_autosave && !hasUnsavedWork())
        m_autosave->end();
    navigate();
}

void PaintWidget::requestBack()
{
    // Back where the picture was opened: the list it was opened from, in the place it was left
    // (or the screen beneath); home when there is none. Leaving a painting never piles screens up.
    const auto leaveScreen = [this] { m_frame.navigator().leave(homeRoute); };
    if (hasUnsavedWork()) {
        // Leaving closes the dialog and leaves at once, also for "save", whose save completes over
        // the screen returned to. A save that cannot start leaves the painting in the journal.
        openLeaveDialog(
                [this, leaveScreen] {
                    // Ends the journal on purpose, so that discarded strokes are not kept for a
                    // recovery.
                    if (m_autosave)
                        m_autosave->end();
                    leaveScreen();
                },
                [this, leaveScreen] {
                    // The journal is ended by the callback, once the draft is written, and not
                    // here: until then it is what a failed save falls back on.
                    if (saveDraft([this] {
                            if (m_autosave)
                                m_autosave->end();
                        })) {
                        leaveScreen();
                    } else {
                        // saveDraft() has already shown why it did not start, so only the dialog
                        // closes and the painting stays open.
                        m_frame.navigator().back();
                    }
                });
    } else {
        leave(leaveScreen);
    }
}

void PaintWidget::requestStartOver()
{
    auto *dialog = new ConfirmDialog(QStringLiteral("startOverTitle"), QStringLiteral("startOverDescription"));
    connect(dialog, &ConfirmDialog::noPressed, this, [this] { m_frame.navigator().back(); });
    connect(dialog, &ConfirmDialog::yesPressed, this, [this] {
        m_frame.navigator().back();
        // The saved drawables are left as they are, so emptying a draft that held strokes counts
        // as unsaved work, and the stored draft remains until the next save.
        m_controller->restoreHistory({}, {}, {});
        // Journalled as a step of its own, so that a recovery starts over too.
        if (m_autosave)
            m_autosave->flush();
    });
    m_frame.navigator().showDialog(dialog);
}

// Compares the drawables themselves instead of keeping a changed flag, so undoing what was added
// since a save can bring the answer back to false. Without any saved drawables the work counts as
// unsaved.
bool PaintWidget::hasUnsavedWork() const
{
    return !m_savedDrawables || !(m_controller->value().drawables() == *m_savedDrawables);
}

// The window closes only once the save is written; a failed save keeps it open.
void PaintWidget::settleUnsavedWork(std::function<void()> close)
{
    // Both functions capture close by value, because they run after this method has returned.
    openLeaveDialog(
            [this, close] {
                if (m_autosave)
                    m_autosave->end();
                m_frame.navigator().back();
                close();
            },
            [this, close] {
                m_frame.navigator().back();
                // The result can be ignored: a save that does not start never calls the function,
                // so close is not run and the notice from saveDraft() stays in view.
                saveDraft([this, close] {
                    if (m_autosave)
                        m_autosave->end();
                    close();
                });
            });
}

// Only cancel closes the dialog here. The functions for discard and save have to close it
// themselves or leave the screen.
void PaintWidget::openLeaveDialog(const std::function<void()> &discard, const std::function<void()> &save)
{
    auto *dialog = new LeaveDialog;
    connect(dialog, &LeaveDialog::cancelPressed, this, [this] { m_frame.navigator().back(); });
    connect(dialog, &LeaveDialog::discardPressed, this, discard);
    connect(dialog, &LeaveDialog::savePressed, this, save);
    m_frame.navigator().showDialog(dialog);
}

bool PaintWidget::acceptsShortcuts() const
{
    // The shortcuts answer throughout the window, so without this test Ctrl+Z or a single letter
    // would change the painting beneath an open dialog.
    return !m_frame.navigator().isDialogOpen();
}

void PaintWidget::addShortcuts()
{
    // Ties keys to a method without arguments. Whether a dialog is open is tested at each press,
    // not when binding, and the shortcut is a child of the screen, so it goes with it.
    const auto bind = [this](const QKeySequence &keys, void (PaintWidget::*action)()) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (acceptsShortcuts())
                (this->*action)();
        });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Z), &PaintWidget::undo);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &PaintWidget::redo);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Y), &PaintWidget::redo);
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), &PaintWidget::saveImageToDraft);
    bind(QKeySequence(Qt::CTRL | Qt::Key_P), &PaintWidget::printPicture);
    bind(QKeySequence(Qt::CTRL | Qt::Key_C), &PaintWidget::copyPicture);
    bind(QKeySequence(Qt::Key_F), &PaintWidget::toggleFreeStyleFill);
    bind(QKeySequence(Qt::Key_B), &PaintWidget::toggleFreeStyleDraw);
    bind(QKeySequence(Qt::Key_E), &PaintWidget::toggleFreeStyleErase);
    bind(QKeySequence(Qt::Key_I), &PaintWidget::pickColor);
    bind(QKeySequence(Qt::Key_L), &PaintWidget::toggleInsideLines);
    for (const scribbo::BrushKind kind : scribbo::allBrushKinds) {
        // The key follows the enumerator's value: 0 gives key 1, and 2 gives key 3. Reordering the
        // kinds therefore moves their keys, and a value above 8 would go past key 9.
        auto *shortcut = new QShortcut(QKeySequence(Qt::Key_1 + int(kind)), this);
        connect(shortcut, &QShortcut::activated, this, [this, kind] {
            if (acceptsShortcuts())
                chooseBrush(kind);
        });
    }
    // Plus and equals share a key on many keyboards, so both are bound and zooming in works with
    // or without Shift.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), &PaintWidget::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), &PaintWidget::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), &PaintWidget::zoomOut);
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), &PaintWidget::fitPicture);

    // Escape and Alt+Left are the back request; with a dialog open they close the dialog instead.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        // Not made with bind, whose test would swallow the key just when it has a dialog to close.
        auto *back = new QShortcut(keys, this);
        connect(back, &QShortcut::activated, this, [this] {
            if (m_frame.navigator().isDialogOpen())
                m_frame.navigator().back();
            else
                requestBack();
        });
    }
}

// Renews the app bar's tooltips only; the tool bar and the failure line follow the language by
// themselves.
void PaintWidget::retranslate()
{
    using PaintToolTips::Tool;
    m_render->setToolTip(PaintToolTips::text(Tool::render));
    m_save->setToolTip(PaintToolTips::text(Tool::saveDraft));
    m_back->setToolTip(PaintToolTips::text(Tool::back));
    m_startOver->setToolTip(translate(QStringLiteral("startOver")));
    m_print->setToolTip(translate(QStringLiteral("tipPrint")));
}
