#include "app/modules/home/views/widgets/tab_pages.h"

#include "framework/core/tab_controller.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace {
// A drag becomes a page swipe once it has moved this far, mostly sideways.
constexpr qreal dragThreshold = 16;
// Releasing past this fraction of a page moves to the next one.
constexpr double settleFraction = 0.2;
} // namespace

TabPages::TabPages(TabController *controller, QList<PageBuilder> pages, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_builders(std::move(pages))
    , m_position(controller->index())
    , m_slide(new QVariantAnimation(this))
{
    m_pages.resize(m_builders.size());
    m_slide->setDuration(300);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setPosition(value.toDouble()); });
    connect(controller, &TabController::indexChanged, this, &TabPages::slideTo);
    ensureBuilt(controller->index());
    // Drags over any page (a grid, a card) are watched before the page sees them.
    qApp->installEventFilter(this);
}

TabPages::~TabPages()
{
    qApp->removeEventFilter(this);
}

QWidget *TabPages::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

void TabPages::ensureBuilt(int index)
{
    if (index < 0 || index >= m_pages.size() || m_pages.at(index))
        return;
    QWidget *built = m_builders.at(index)();
    built->setParent(this);
    m_pages[index] = built;
    layoutPages();
    built->show();
}

void TabPages::setPosition(double position)
{
    m_position = position;
    // Every page that shows a part of itself is built.
    ensureBuilt(int(std::floor(position)));
    ensureBuilt(int(std::ceil(position)));
    layoutPages();
    emit positionChanged(position);
}

void TabPages::slideTo(int index)
{
    ensureBuilt(index);
    m_slide->stop();
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(double(index));
    m_slide->start();
}

void TabPages::layoutPages()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (QWidget *built = m_pages.at(i)) {
            const int x = qRound((i - m_position) * width());
            built->setGeometry(x, 0, width(), height());
            built->setVisible(x > -width() && x < width());
        }
    }
}

void TabPages::resizeEvent(QResizeEvent *)
{
    layoutPages();
}

bool TabPages::isInside(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

// The swipe takes the pointer over: what was pressed gets a release far outside itself, which ends
// its press (and a long press waiting on it) without a click, and it sees nothing more of the drag.
void TabPages::cancelPress()
{
    QWidget *pressed = std::exchange(m_pressed, nullptr);
    if (!pressed)
        return;
    const QPointF nowhere(-1e6, -1e6);
    QMouseEvent release(QEvent::MouseButtonRelease, nowhere, nowhere, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_cancellingPress = true;
    QCoreApplication::sendEvent(pressed, &release);
    m_cancellingPress = false;
}

bool TabPages::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!isInside(watched))
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press goes up the parents of the widget under the pointer; that widget sees it first.
        if (!m_pressAt || mouse->timestamp() != m_pressTime)
            m_pressed = static_cast<QWidget *>(watched);
        m_pressTime = mouse->timestamp();
        m_pressAt = mouse->globalPosition();
        m_positionAtPress = m_position;
        m_dragging = false;
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressAt || !isInside(watched))
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF moved = mouse->globalPosition() - *m_pressAt;
        if (!m_dragging && qAbs(moved.x()) > dragThreshold && qAbs(moved.x()) > 1.5 * qAbs(moved.y())) {
            m_dragging = true;
            m_slide->stop();
            cancelPress();
        }
        if (!m_dragging)
            return false;
        const double limit = m_pages.size() - 1;
        setPosition(std::clamp(m_positionAtPress - moved.x() / qMax(1, width()), 0.0, limit));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_cancellingPress || !m_pressAt || !isInside(watched))
            return false;
        m_pressAt.reset();
        if (!m_dragging)
            return false;
        m_dragging = false;
        const double travelled = m_position - m_positionAtPress;
        int target = qRound(m_positionAtPress);
        if (travelled > settleFraction)
            target = int(std::ceil(m_position));
        else if (travelled < -settleFraction)
            target = int(std::floor(m_position));
        target = std::clamp(target, 0, int(m_pages.size()) - 1);
        if (target == m_controller->index())
            slideTo(target);
        else
            m_controller->animateTo(target);
        return true;
    }
    default:
        return false;
    }
}
