#pragma once

class QAbstractButton;
class QString;

// Buttons worked by the keyboard as by the mouse.
namespace KeyboardButton {
// Wears the focus ring (with corner radius) when tabbed to, and clicks on Enter and Return as it
// does on Space.
void prepare(QAbstractButton *button, double ringRadius = 6);
// prepare, for a button that shows only an icon: its accessible name, which screen readers
// announce, follows its tooltip, without the shortcut in brackets that ends a tooltip.
void prepareIcon(QAbstractButton *button);
// "Back (Esc)" is named "Back".
QString nameOf(const QString &toolTip);
} // namespace KeyboardButton
