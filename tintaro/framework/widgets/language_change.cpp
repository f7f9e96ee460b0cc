#include "framework/widgets/language_change.h"

#include <QEvent>
#include <QWidget>

namespace {
// A child of the widget: a widget hands the language change on to all its children.
class LanguageFollower : public QObject
{
public:
    LanguageFollower(QWidget *widget, std::function<void()> rebuild)
        : QObject(widget)
        , m_rebuild(std::move(rebuild))
    {
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            m_rebuild();
        return QObject::event(event);
    }

private:
    std::function<void()> m_rebuild;
};
} // namespace

void whenLanguageChanges(QWidget *widget, std::function<void()> rebuild)
{
    new LanguageFollower(widget, std::move(rebuild));
}
