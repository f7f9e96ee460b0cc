/*
 * Makes buttons answer Enter and Return through two shared event filters, one of which also copies
 * tooltips into accessible names. The filters keep nothing about a button, so one object of each
 * kind can serve any number of them. Preparing a button attaches its focus ring and installs a
 * filter, which then sees key presses and tooltip changes before the button does.
 */
#include "app/modules/widgets/keyboard_button.h"

#include "framework/widgets/focus_ring.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QRegularExpression>

namespace KeyboardButton {
namespace {
class Watch : public QObject
{
public:
    static Watch &clicks()
    {
        static Watch watch(false);
        return watch;
    }
    static Watch &clicksAndNames()
    {
        static Watch watch(true);
        return watch;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Checked, not assumed: a button being destroyed is a plain widget by then.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A held key clicks once, because its repeats are left to the button. The keypad's
            // Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter passes through.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                button->click();
                return true;
            }
        } else if (event->type() == QEvent::ToolTipChange && m_names) {
            button->setAccessibleName(nameOf(button->toolTip()));
        }
        return false;
    }

private:
    explicit Watch(bool names) : m_names(names) {}

    bool m_names;
};
} // namespace

void prepare(QAbstractButton *button, double ringRadius)
{
    FocusRing::attach(button, ringRadius);
    button->installEventFilter(&Watch::clicks());
}

void prepareIcon(QAbstractButton *button)
{
    FocusRing::attach(button, 8);
    button->installEventFilter(&Watch::clicksAndNames());
    // A tooltip set before the filter was installed sent its change event unseen, so its name is
    // taken here.
    if (!button->toolTip().isEmpty())
        button->setAccessibleName(nameOf(button->toolTip()));
}

QString nameOf(const QString &toolTip)
{
    // Only a bracket group at the very end is cut, with the spaces before it.
    static const QRegularExpression shortcut(QStringLiteral("\\s*\\([^()]*\\)$"));
    return QString(toolTip).remove(shortcut);
}
} // namespace KeyboardButton
