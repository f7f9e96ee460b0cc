#pragma once

#include "app/modules/paint/work/paint_opening.h"
#include "app/pictures/canvas_capture.h"
#include "framework/core/unsaved_work.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class Frame;
class AppBar;
class CanvasArea;
class LineArtFailedLine;
class PaintToolBar;
class PalettePanel;
class PaintingAutosave;
class PictureView;
class QToolButton;
class QVBoxLayout;
class BrushPanel;

namespace scribbo {
enum class BrushKind : std::uint8_t;
class PainterController;
class Scribbo;
} // namespace scribbo

// The paint screen: colors one picture with free-hand strokes under its line art. It owns its
// painter controller; from its app bar the result is rendered into the render-and-save dialog or
// stored as the draft of imageId. Leaving, or closing the window, while the painting differs from
// what is stored asks whether to save it. Every finished step is journalled as it is made, so a
// program that ends without the user deciding leaves the painting to be recovered.
//
// A draft it continues comes back as the painting it was, with its history; a draft kept only as
// a flattened picture becomes the painting's first layer. "Start over", offered for a draft,
// clears the painting after asking; the stored draft stays until the next save.
//
// Colours come from the palette beside or under the canvas (see PalettePanel), or from the colour
// picker dialog.
//
// The painting lives in content coordinates of a fixed size taken from the background picture,
// which the canvas scales to fit the window; captures are rendered from the painting, so strokes
// keep their place on the picture and stored pictures their size whatever the window does.
class PaintWidget : public QWidget, public UnsavedWork
{
    Q_OBJECT
public:
    // Takes ownership of lineArt, the picture laid over the painting.
    PaintWidget(Frame &frame, PictureView *lineArt, qint64 imageId, QWidget *parent = nullptr);
    PaintWidget(Frame &frame, PictureView *lineArt, PaintOpening opening, QWidget *parent = nullptr);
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
    // A brush kind chosen: drawing, with that kind.
    void chooseBrush(scribbo::BrushKind kind);
    // The eyedropper: the next tap on the canvas takes the colour painted there.
    void pickColor();
    void setInsideLines(bool on);
    void toggleInsideLines();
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
    // Ctrl+P: the print preview of the colored picture or of its blank lines.
    void printPicture();
    // The replay of the painting, from the blank page to now, which can be saved as a video.
    void replayPainting();
    // Ctrl+C: the rendered picture onto the clipboard.
    void copyPicture();
    // The back action of the app bar, Escape or Alt+Left: asks through the leave dialog when there
    // are strokes, else goes back, or home when nothing lies beneath.
    void requestBack();
    // Asks, then clears the painting and its history.
    void requestStartOver();
    PaintOpening::Origin origin() const { return m_origin; }

    bool hasUnsavedWork() const override;
    void settleUnsavedWork(std::function<void()> close) override;

private:
    void initBackground();
    void installBackground(const QImage &image);
    // Hands the shown line art's regions to the fill tool, once both the picture and the
    // painting's size are there.
    void installFillRegions();
    // Lays the opening's painting onto the controller and starts journalling it.
    void applyOpening();
    void showLineArtState();
    bool lineArtMissing() const;
    // The screen goes: the sitting ends, once nothing differs from what is stored.
    void leave(const std::function<void()> &navigate);
    // Saves the painting as the draft; then runs written once the row is stored, if this screen
    // is still there. False when no save started (nothing to save, or no line art yet).
    bool saveDraft(const std::function<void()> &written);
    void showState();
    // Asks "cancel", "discard" or "save"; cancel closes the dialog, the others run their action.
    void openLeaveDialog(const std::function<void()> &discard, const std::function<void()> &save);
    void addShortcuts();
    void retranslate();
    bool acceptsShortcuts() const;

    const qint64 m_imageId;
    std::unique_ptr<scribbo::PainterController> m_controller;
    Frame &m_frame;
    QPointer<PictureView> m_lineArt;
    QImage m_backgroundImage;
    // Consumed once the canvas is there.
    std::optional<PaintOpening> m_opening;
    const PaintOpening::Origin m_origin;
    // The drawables as they are stored; none for recovered work, which matches nothing stored.
    std::optional<scribbo::DrawableList> m_savedDrawables = scribbo::DrawableList();
    PaintingAutosave *m_autosave = nullptr;

    AppBar *m_bar;
    QToolButton *m_back;
    QToolButton *m_render;
    QToolButton *m_save;
    QToolButton *m_startOver;
    QToolButton *m_print;
    LineArtFailedLine *m_lineArtFailed;
    QWidget *m_body;
    QVBoxLayout *m_canvasSlot;
    CanvasArea *m_canvasArea = nullptr;
    scribbo::Scribbo *m_canvas = nullptr;
    BrushPanel *m_brushPanel;
    PalettePanel *m_palette;
    PaintToolBar *m_toolBar;
};
