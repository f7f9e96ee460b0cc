#pragma once

#include <QWidget>

namespace scribbo {

class FreeStyleWidget;
class PainterController;
class ZoomContainer;

// The canvas's inner part, rebuilt at every change of the controller's value: the zoom container
// with the input layer, the painting and the overlay. Engine notifications stop here.
class ScribboWidget : public QWidget
{
    Q_OBJECT

public:
    // parent must lie inside a PainterControllerWidget.
    ScribboWidget(QWidget *overlay, QWidget *parent);

    FreeStyleWidget *freeStyleWidget() const { return m_input; }
    ZoomContainer *zoomContainer() const { return m_zoom; }

protected:
    bool event(QEvent *event) override;

private:
    void rebuild();

    PainterController *const m_controller;
    ZoomContainer *const m_zoom;
    FreeStyleWidget *const m_input;
};

} // namespace scribbo
