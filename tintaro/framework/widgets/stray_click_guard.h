#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// Keeps the second click of a double click from reaching a screen that the first click opened.
// A click on a dialog's button often closes the dialog, or replaces the screen, at once; the
// second click of a double click then lands on whatever took its place (a grid cell, another
// button). A press that completes a double click (within the platform's double-click time and
// distance of the last click) on another widget than the first click's is dropped, with the rest
// of that click.
class StrayClickGuard : public QObject
{
    Q_OBJECT
public:
    // Watches the mouse input of window, a top-level widget.
    explicit StrayClickGuard(QWidget *window);
    ~StrayClickGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool completesADoubleClick(ulong timestamp, const QPointF &position) const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_pressed;
    bool m_clickedBefore = false;
    ulong m_releaseTime = 0;
    QPointF m_releasePosition;
    bool m_dropping = false;
};
