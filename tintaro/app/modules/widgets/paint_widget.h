#pragma once

#include "app/modules/widgets/widget_capture.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppBar;
class CanvasArea;
class PaintToolBar;
class QGridLayout;
class QToolButton;
class StrokeWidthPanel;

namespace scribbo {
class PainterController;
class Scribbo;
} // namespace scribbo

// The paint screen: colors one picture with free-hand strokes under its line art. It owns its
// painter controller; from its app bar the result is rendered into the render-and-save dialog or
// stored as the draft of imageId. Leaving with strokes asks whether to save them.
class PaintWidget : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of lineArt, the view laid over the painting.
    PaintWidget(QWidget *lineArt, qint64 imageId, QWidget *parent = nullptr);
    ~PaintWidget() override;

    qint64 imageId() const { return m_imageId; }
    scribbo::PainterController &controller() const { return *m_controller; }
    // The canvas view, once the background picture is there; null before.
    scribbo::Scribbo *canvas() const { return m_canvas; }
    const QImage &backgroundImage() const { return m_backgroundImage; }

    void toggleFreeStyleDraw();
    void toggleFreeStyleErase();
    void undo();
    void redo();
    void setFreeStyleStrokeWidth(double width);
    void colorPickerDialog();
    void saveImageToDraft();
    void renderAndDisplayImage();
    // The back action of the app bar, the Escape key or the system: leaves at once without
    // strokes, else asks through the leave dialog.
    void requestBack();

private:
    void initBackground();
    void installBackground(const QImage &image);
    void storeDraft(QFuture<QByteArray> captured);
    void failSave(const QString &failure);
    void showState();
    void openLeaveDialog();
    void addShortcuts();
    void retranslate();
    bool acceptsShortcuts() const;

    const qint64 m_imageId;
    std::unique_ptr<scribbo::PainterController> m_controller;
    QPointer<QWidget> m_lineArt;
    QImage m_backgroundImage;
    WidgetCapture m_renderCapture;
    WidgetCapture m_draftCapture;

    AppBar *m_bar;
    QToolButton *m_back = nullptr;
    QToolButton *m_render;
    QToolButton *m_save;
    QWidget *m_body;
    QGridLayout *m_layers;
    CanvasArea *m_canvasArea = nullptr;
    scribbo::Scribbo *m_canvas = nullptr;
    StrokeWidthPanel *m_strokePanel;
    PaintToolBar *m_toolBar;
};
