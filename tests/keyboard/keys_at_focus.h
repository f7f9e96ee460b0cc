#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Keys as a user types them: they go to whatever holds the keyboard focus.
namespace keyboard {

inline QWidget *focused()
{
    return QApplication::focusWidget();
}

// A key pressed where the keyboard is: on the widget holding the focus, else on the window.
inline void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused() ? focused() : window, key, modifiers);
}

// Presses Tab until target holds the focus; false after a whole round of the window without it.
inline bool tabTo(QWidget *window, const QWidget *target)
{
    for (int step = 0; step < 40 && focused() != target; ++step)
        press(window, Qt::Key_Tab);
    return focused() == target;
}

} // namespace keyboard
