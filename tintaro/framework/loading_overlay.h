#pragma once

#include <QWidget>

// A spinner over the whole window while something is being saved. It never blocks input: the
// screen below keeps receiving touches and clicks.
class LoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget *parent);

    // Shows and dismisses the overlay of the running application's window.
    static void showOverlay();
    static void dismissOverlay();
    static bool isOverlayShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_spinner;
};
