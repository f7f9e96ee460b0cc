#pragma once

#include <QByteArray>
#include <QFuture>
#include <QPointer>
#include <QWidget>

// Captures a marked region of the screen as PNG bytes. The region is painted at once, at its
// window's device pixel ratio, without the background of the region itself (what it does not
// paint stays transparent); the PNG encoding runs off the user-interface thread.
class WidgetCapture
{
public:
    void bind(QWidget *region) { m_region = region; }

    // Completes with the PNG bytes, or with empty bytes when no region is bound (yet).
    QFuture<QByteArray> capture() const;

private:
    QPointer<QWidget> m_region;
};
