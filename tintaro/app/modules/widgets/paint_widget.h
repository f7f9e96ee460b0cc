#pragma once

#include "app/modules/widgets/canvas_capture.h"
#include "framework/unsaved_work.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppBar;
class CanvasArea;
class PaintToolBar;
class PictureView;
class QToolButton;
class QVBoxLayout;
class StrokeWidthPanel;

namespace scribbo {
class PainterController;
class Scribbo;
} // namespace scribbo

// The paint screen: colors one picture with free-hand strokes under its line art. It owns its
// painter controller; from its app bar the result is rendered into the render-and-save dialog or
// stored as the draft of imageId. Leaving with strokes, or closing the window with strokes not
// saved since they last changed, asks whether to save them.
//
// The painting lives in content coordinates of a fixed size taken from the background picture,
// which the canvas scales to fit the window; captures are rendered from the painting, so strokes
// keep their place on the picture and stored pictures their size whatever the window does.
class PaintWidget : public QWidget, public UnsavedWork
{
    Q_OBJECT
public:
    // Takes ownership of lineArt, the picture laid over the painting.
    PaintWidget(PictureView *lineArt, qint64 imageId, QWidget *parent = nullptr);
    ~PaintWidget() override;

    // The painting's width in content coordinates: the canvas of a phone, so stroke widths keep
    // the proportions they were chosen for.
    static constexpr qreal contentWidth = 480;

    qint64 imageId() const { return m_imageId; }
    scribbo::PainterController &controller() const { return *m_controller; }
    // The canvas view, once the background picture is there; null before.
    scribbo::Scribbo *canvas() const { return m_canvas; }
    const QImage &backgroundImage() const { return m_backgroundImage; }
    // What a capture started now would show; its content size is empty before the canvas exists.
    CanvasCapture::Canvas captureCanvas() const;

    void toggleFreeStyleDraw();
    void toggleFreeStyleErase();
    void toggleFreeStyleFill();
    void undo();
    void redo();
    void setFreeStyleStrokeWidth(double width);
    // Ctrl+= (or Ctrl++), Ctrl+- and Ctrl+0: a zoom step about the middle of the canvas, and the
    // whole picture again.
    void zoomIn();
    void zoomOut();
    void fitPicture();
    // Opens the colour picker with the recent colours; the colour it leaves picked, when it
    // changed, becomes the most recent one.
    void colorPickerDialog();
    void saveImageToDraft();
    void renderAndDisplayImage();
    // The back action of the app bar, Escape or Alt+Left: asks through the leave dialog when there
    // are strokes, else goes back, or home when nothing lies beneath.
    void requestBack();

    bool hasUnsavedWork() const override;
    void settleUnsavedWork(std::function<void()> close) override;

private:
    void initBackground();
    void installBackground(const QImage &image);
    // Hands the shown line art's regions to the fill tool, once both the picture and the
    // painting's size are there.
    void installFillRegions();
    // Saves the painting as the draft; then runs written once the row is stored, if this screen
    // is still there.
    void saveDraft(const std::function<void()> &written);
    void showState();
    // Asks "cancel", "discard" or "save"; cancel closes the dialog, the others run their action.
    void openLeaveDialog(const std::function<void()> &discard, const std::function<void()> &save);
    void addShortcuts();
    void retranslate();
    bool acceptsShortcuts() const;

    const qint64 m_imageId;
    std::unique_ptr<scribbo::PainterController> m_controller;
    QPointer<PictureView> m_lineArt;
    QImage m_backgroundImage;
    // The drawables as the last successful save stored them.
    scribbo::DrawableList m_savedDrawables;

    AppBar *m_bar;
    QToolButton *m_back;
    QToolButton *m_render;
    QToolButton *m_save;
    QWidget *m_body;
    QVBoxLayout *m_canvasSlot;
    CanvasArea *m_canvasArea = nullptr;
    scribbo::Scribbo *m_canvas = nullptr;
    StrokeWidthPanel *m_strokePanel;
    PaintToolBar *m_toolBar;
};
