#pragma once

#include "framework/notice_bar.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

#include <optional>

class QTimer;

// A transient notice: a message with an icon (a code point of the icon font) on a coloured bar.
struct Notice
{
    QString message;
    char32_t icon = 0;
    QColor background;
};

// Shows notices one at a time, in the order they were handed over, at the bottom of the window.
// Each slides in, stays until its display time (counted from the start of the slide-in) is up, and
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

    static NoticeQueue &instance();

    void setHost(QWidget *host);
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

private:
    void showNext();
    void slideOut();
    void finishCurrent();

    Timing m_timing;
    QPointer<QWidget> m_host;
    QQueue<Notice> m_waiting;
    std::optional<Notice> m_current;
    QPointer<NoticeBar> m_bar;
    QTimer *m_displayTimer = nullptr;
    bool m_leaving = false;
};
