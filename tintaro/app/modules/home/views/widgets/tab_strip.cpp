/*
 * Draws the tab labels over a sliding block and turns clicks and keys into
 * TabController::animateTo. Two states are kept apart: the controller's index decides the
 * accessible name and the focus ring, while m_position decides where the block stands and how the
 * labels are coloured. Choosing a tab does not move the block directly: TabPages slides on
 * indexChanged, and its positions come back through setBlockPosition.
 */
#include "app/modules/home/views/widgets/tab_strip.h"

#include "config/theme/app_theme.h"
#include "framework/core/tab_controller.h"
#include "framework/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int stripHeight = 44;
constexpr int inset = 4;
} // namespace

TabStrip::TabStrip(TabController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_position(controller->index())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(controller, &TabController::indexChanged, this, [this] { updateAccessibleName(); });
}

void TabStrip::updateAccessibleName()
{
    // value() gives an empty name while no labels have been set, so this may run before setLabels.
    setAccessibleName(m_labels.value(m_controller->index()));
}

void TabStrip::setLabels(const QStringList &labels)
{
    m_labels = labels;
    updateAccessibleName();
    update();
}

void TabStrip::setBlockPosition(double position)
{
    m_position = position;
    update();
}

QSize TabStrip::sizeHint() const
{
    return {360, stripHeight + 2 * inset};
}

QRect TabStrip::tabRect(int index) const
{
    // At least 1, so a controller without tabs does not lead to a division by zero.
    const int count = qMax(1, m_controller->length());
    // For a strip 360 wide with four tabs this is (360 - 8) / 4 = 88, so tab 2 starts at 4 + 2 *
    // 88 = 180.
    const double width = double(this->width() - 2 * inset) / count;
    return QRectF(inset + index * width, inset, width, height() - 2 * inset).toRect();
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const Theme &theme = AppTheme::current();
    painter.setBrush(theme.panelVariant);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);

    const int count = qMax(1, m_controller->length());
    const double tabWidth = double(width() - 2 * inset) / count;
    // Computed in fractions instead of taken from tabRect, which knows only whole tabs and rounds
    // to pixels. With tabs 88 wide, position 1.5 puts the block's left edge at 4 + 1.5 * 88 = 136,
    // halfway between tabs 1 and 2.
    const QRectF block(inset + m_position * tabWidth, inset, tabWidth, height() - 2 * inset);
    painter.setBrush(theme.inversePanel);
    painter.drawRoundedRect(block, 8, 8);

    QFont labelFont = font();
    labelFont.setPixelSize(14);
    labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRect area = tabRect(i);
        // The label takes the block's text colour as the block covers it.
        const double cover = qBound(0.0, 1.0 - qAbs(m_position - i), 1.0);
        // At position 1.25, label 1 has a cover of 0.75, label 2 of 0.25 and the others 0.
        painter.setPen(ThemeGenerator::blend(theme.onSurface, theme.onInversePanel, cover));
        painter.drawText(area, Qt::AlignCenter, painter.fontMetrics().elidedText(m_labels.at(i), Qt::ElideRight, area.width() - 8));
    }
    // Around the selected tab, on the track, where it shows against the dark block.
    if (FocusRing::shownOn(this))
        FocusRing::paint(painter, this, QRectF(tabRect(m_controller->index())).adjusted(-inset + 1, -inset + 1, inset - 1, inset - 1), 10);
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    const int current = m_controller->index();
    int to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = current - 1;
        break;
    case Qt::Key_Right:
        to = current + 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = m_controller->length() - 1;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    // Arrows on the numeric keypad carry KeypadModifier and still count. With another modifier
    // held, such as Ctrl or Alt, the key is left to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    m_controller->animateTo(to);
    FocusRing::keyboardMoved(this);
    update();
}

void TabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // A click in the inset around the tabs lies in no tab's rectangle and leaves the selection as
    // it is.
    for (int i = 0; i < m_controller->length(); ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            m_controller->animateTo(i);
            return;
        }
    }
}
