#include "app/modules/widgets/paint_widget.h"

#include "app/common/util/app_snack_bar_util.h"
#include "framework/future_failure.h"
#include "framework/when_finished.h"
#include "app/modules/home/views/widgets/render_image_dialog.h"
#include "app/modules/widgets/app_bar.h"
#include "app/modules/widgets/canvas_area.h"
#include "app/modules/widgets/color_picker_dialog.h"
#include "app/modules/widgets/leave_dialog.h"
#include "app/modules/widgets/paint_tool_bar.h"
#include "app/modules/widgets/paint_tool_tips.h"
#include "app/modules/widgets/placeholder_background.h"
#include "app/modules/widgets/stroke_width_panel.h"
#include "app/providers/draft_image_provider.h"
#include "framework/icons.h"
#include "framework/loading_overlay.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/translations.h"

#include <scribbo.h>

#include <QGridLayout>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
scribbo::PainterControllerValue firstValue()
{
    using namespace scribbo;
    return PainterControllerValue(PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0), ObjectSettings(),
                                                  TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0)));
}
} // namespace

PaintWidget::PaintWidget(QWidget *lineArt, qint64 imageId, QWidget *parent)
    : QWidget(parent)
    , m_imageId(imageId)
    , m_controller(scribbo::PainterController::fromValue(firstValue()))
    , m_lineArt(lineArt)
    , m_bar(new AppBar(this))
    , m_render(m_bar->addAction(Icons::image, {}))
    , m_save(m_bar->addAction(Icons::contentSave, {}))
    , m_body(new QWidget(this))
    , m_layers(new QGridLayout(m_body))
    , m_strokePanel(new StrokeWidthPanel(m_body))
    , m_toolBar(new PaintToolBar(this))
{
    // The line art waits, hidden, for the canvas that will show it.
    if (m_lineArt) {
        m_lineArt->setParent(this);
        m_lineArt->hide();
    }
    m_render->setObjectName(QStringLiteral("render"));
    m_save->setObjectName(QStringLiteral("saveDraft"));
    if (Navigator::instance().canPop()) {
        m_back = m_bar->addLeadingButton(Icons::arrowLeft, {});
        m_back->setObjectName(QStringLiteral("back"));
        connect(m_back, &QToolButton::clicked, this, &PaintWidget::requestBack);
    }

    // The screen holds the keyboard focus itself, so no button wears a focus frame at first.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(0xFFEEEEEE));
    setPalette(page);

    m_layers->setContentsMargins(0, 0, 0, 0);
    m_layers->addWidget(m_strokePanel, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    m_layers->setRowStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_toolBar);

    connect(m_render, &QToolButton::clicked, this, &PaintWidget::renderAndDisplayImage);
    connect(m_save, &QToolButton::clicked, this, &PaintWidget::saveImageToDraft);
    connect(m_toolBar, &PaintToolBar::undoPressed, this, &PaintWidget::undo);
    connect(m_toolBar, &PaintToolBar::redoPressed, this, &PaintWidget::redo);
    connect(m_toolBar, &PaintToolBar::erasePressed, this, &PaintWidget::toggleFreeStyleErase);
    connect(m_toolBar, &PaintToolBar::drawPressed, this, &PaintWidget::toggleFreeStyleDraw);
    connect(m_toolBar, &PaintToolBar::colorPressed, this, &PaintWidget::colorPickerDialog);
    connect(m_strokePanel, &StrokeWidthPanel::strokeWidthChanged, this, &PaintWidget::setFreeStyleStrokeWidth);
    connect(m_controller.get(), &scribbo::PainterController::valueChanged, this, &PaintWidget::showState);
    connect(&Translations::instance(), &Translations::localeChanged, this, &PaintWidget::retranslate);
    addShortcuts();
    retranslate();
    showState();
    initBackground();
}

PaintWidget::~PaintWidget()
{
    // The canvas reads the controller until it is gone, so it goes first.
    delete m_body;
    delete m_lineArt;
}

void PaintWidget::initBackground()
{
    whenFinished(this, PlaceholderBackground::load(), [this](QFuture<QImage> loaded) {
        installBackground(futureFailure(loaded).isEmpty() ? loaded.result() : PlaceholderBackground::bundled());
    });
}

void PaintWidget::installBackground(const QImage &image)
{
    if (!m_backgroundImage.isNull() || image.isNull())
        return;
    m_backgroundImage = image;
    m_controller->setBackground(scribbo::backgroundDrawable(image));

    m_canvas = new scribbo::Scribbo(m_controller.get(), m_lineArt, scribbo::Scribbo::_defaultBuilder);
    if (m_lineArt)
        m_lineArt->show();
    m_canvasArea = new CanvasArea(image.size(), m_canvas, m_body);
    m_layers->addWidget(m_canvasArea, 0, 0);
    m_strokePanel->raise();
    m_renderCapture.bind(m_canvasArea);
    m_draftCapture.bind(m_canvasArea->box());
}

void PaintWidget::showState()
{
    m_toolBar->showState(*m_controller);
    m_strokePanel->showState(scribbo::freeStyleMode(*m_controller), scribbo::freeStyleStrokeWidth(*m_controller));
}

void PaintWidget::toggleFreeStyleDraw()
{
    scribbo::setFreeStyleMode(*m_controller, scribbo::FreeStyleMode::draw);
}

void PaintWidget::toggleFreeStyleErase()
{
    const bool erasing = scribbo::freeStyleMode(*m_controller) == scribbo::FreeStyleMode::erase;
    scribbo::setFreeStyleMode(*m_controller, erasing ? scribbo::FreeStyleMode::none : scribbo::FreeStyleMode::erase);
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

void PaintWidget::colorPickerDialog()
{
    auto *dialog = new ColorPickerDialog(QColor::fromRgba(scribbo::freeStyleColor(*m_controller)));
    connect(dialog, &ColorPickerDialog::colorChanged, this,
            [this](const QColor &color) { scribbo::setFreeStyleColor(*m_controller, color.rgba()); });
    connect(dialog, &ColorPickerDialog::closePressed, this, [this] {
        toggleFreeStyleDraw();
        Navigator::instance().back();
    });
    Navigator::instance().showDialog(dialog);
}

void PaintWidget::saveImageToDraft()
{
    LoadingOverlay::showOverlay();
    if (m_controller->value().drawables().isEmpty()) {
        AppSnackBarUtil::infoSnackBar(translate(QStringLiteral("noChangeMessage")));
        LoadingOverlay::dismissOverlay();
        return;
    }
    whenFinished(this, m_draftCapture.capture(), [this](QFuture<QByteArray> captured) { storeDraft(captured); });
}

void PaintWidget::storeDraft(QFuture<QByteArray> captured)
{
    if (const QString failure = futureFailure(captured); !failure.isEmpty()) {
        failSave(failure);
        return;
    }
    const QByteArray png = captured.result();
    if (png.isEmpty()) {
        // Nothing on screen to capture yet: a failed save, though nothing went wrong.
        AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("saveChangeFail")));
        LoadingOverlay::dismissOverlay();
        return;
    }
    QFuture<void> written;
    try {
        written = DraftImageProvider::instance().saveDraftPicture(m_imageId, png);
    } catch (const std::exception &error) {
        failSave(QString::fromUtf8(error.what()));
        return;
    }
    whenFinished(this, written, [this](QFuture<void> done) {
        if (const QString failure = futureFailure(done); !failure.isEmpty()) {
            failSave(failure);
            return;
        }
        AppSnackBarUtil::successSnackBar(translate(QStringLiteral("saveChangeSuccess")));
        LoadingOverlay::dismissOverlay();
    });
}

void PaintWidget::failSave(const QString &failure)
{
    Log::error(this, QStringLiteral("saveImageToDraft - error: ") + failure);
    AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("saveChangeFail")));
    LoadingOverlay::dismissOverlay();
}

void PaintWidget::renderAndDisplayImage()
{
    Navigator::instance().showDialog(new RenderImageDialog(m_renderCapture.capture()));
}

void PaintWidget::requestBack()
{
    if (m_controller->value().drawables().isEmpty())
        Navigator::instance().back();
    else
        openLeaveDialog();
}

void PaintWidget::openLeaveDialog()
{
    auto *dialog = new LeaveDialog;
    connect(dialog, &LeaveDialog::cancelPressed, this, [] { Navigator::instance().back(); });
    connect(dialog, &LeaveDialog::discardPressed, this, [] { Navigator::instance().offAndToNamed(QStringLiteral("/home")); });
    connect(dialog, &LeaveDialog::savePressed, this, [this] {
        saveImageToDraft();
        Navigator::instance().offAndToNamed(QStringLiteral("/home"));
    });
    Navigator::instance().showDialog(dialog);
}

bool PaintWidget::acceptsShortcuts() const
{
    return !Navigator::instance().isDialogOpen();
}

void PaintWidget::addShortcuts()
{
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

    // Escape is the back request; with a dialog open it closes the dialog instead.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Navigator::instance().isDialogOpen())
            Navigator::instance().back();
        else
            requestBack();
    });
}

void PaintWidget::retranslate()
{
    using PaintToolTips::Tool;
    m_render->setToolTip(PaintToolTips::text(Tool::render));
    m_save->setToolTip(PaintToolTips::text(Tool::saveDraft));
    if (m_back)
        m_back->setToolTip(PaintToolTips::text(Tool::back));
}
