#pragma once

#include <QWidget>

// A spinner over the whole window while something is being saved. It never blocks input: the
// screen below keeps receiving touches and clicks.
class LoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget *parent);

    // Shows the overlay above everything else in its window.
    void showOverlay();
    void dismissOverlay() { hide(); }
    bool isOverlayShown() const { return isVisible(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_spinner;
};
