#pragma once

#include <QWidget>

namespace scribbo {

class PainterController;

// Makes controller reachable, through PainterController::of, from every widget below it.
class PainterControllerWidget : public QWidget
{
    Q_OBJECT

public:
    PainterControllerWidget(PainterController *controller, QWidget *parent);

    PainterController *controller() const { return m_controller; }

    // The widget shown in the scope, filling it.
    void setChild(QWidget *child);

private:
    PainterController *const m_controller;
};

} // namespace scribbo
