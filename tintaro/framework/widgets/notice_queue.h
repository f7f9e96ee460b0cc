#pragma once

#include "framework/widgets/notice_bar.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

#include <optional>

class QPropertyAnimation;
class QTimer;

// A transient notice: a message with an icon (a code point of the icon font) on a coloured bar.
struct Notice
{
    QString message;
    char32_t icon = 0;
    QColor background;
    // A second, smaller line under the message (where a saved file went), or nothing.
    QString detail = {};
};

// Shows notices one at a time, in the order they were handed over, at the bottom of the window, or
// just above the widgets a screen asked them to keep clear of while any of those is visible. Each
// slides in, stays until its display time (counted from the start of the slide-in) is up, and
// slides out; a swipe or a back request ends it early. A notice counts as showing from the moment it
// is handed over until it has gone.
class NoticeQueue : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        int slideMs = 1000;
        int displayMs = 2000;
    };

    // Notices slide over host, which is held weakly.
    explicit NoticeQueue(QWidget *host);

    // Notices rest above widget (a tool bar at the window's bottom) while it is visible in the host,
    // and let pointer input through to the screen below them there. The widget is held weakly.
    void keepClearOf(QWidget *widget);
    // Notices no longer mind widget (a bar that moved away from the window's bottom).
    void stopKeepingClearOf(QWidget *widget);
    // Notices may lie over area (a canvas that reaches down to the window's bottom) while it is
    // visible, and let pointer input through to it. Held weakly.
    void letPointerThroughTo(QWidget *area);
    void setTiming(Timing timing) { m_timing = timing; }
    Timing timing() const { return m_timing; }

    void enqueue(const Notice &notice);
    bool isShowingOrWaiting() const { return m_current.has_value() || !m_waiting.isEmpty(); }
    std::optional<Notice> current() const { return m_current; }
    // The bar of the current notice, while one is on screen.
    NoticeBar *currentBar() const { return m_bar; }

    // Ends the current notice early (a swipe, a back request); false when none is showing.
    bool dismissCurrent();
    // Drops every notice at once, without animation (a window that goes away).
    void clear();
    void relayout();

signals:
    void started(const QString &message);
    void finished(const QString &message);

protected:
    // Keep-clear widgets that show, hide, move or resize move the notice along.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The highest top edge of the visible keep-clear widgets in the host; nothing when none shows.
    std::optional<int> keepClearTop() const;
    // Where the bar now rests, whether pointer input goes through it.
    bool pointerGoesThrough() const;
    void showNext();
    void slideOut();
    void finishCurrent();

    Timing m_timing;
    QPointer<QWidget> m_host;
    QQueue<Notice> m_waiting;
    std::optional<Notice> m_current;
    QList<QPointer<QWidget>> m_keepClear;
    QList<QPointer<QWidget>> m_passThrough;
    QPointer<NoticeBar> m_bar;
    QPointer<QPropertyAnimation> m_slide;
    QTimer *m_displayTimer = nullptr;
    bool m_leaving = false;
};
