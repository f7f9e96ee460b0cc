/*
 * Switches the panel and the layout around it between column and row: an event filter on the
 * screen reruns place() at each resize, and place() acts only when the width crosses the
 * threshold.
 */
#include "app/modules/widgets/palette/palette_placement.h"

#include "app/modules/widgets/palette/palette_panel.h"
#include "framework/notice_queue.h"

#include <QBoxLayout>
#include <QEvent>

PalettePlacement::PalettePlacement(QWidget *screen, QBoxLayout *body, PalettePanel *panel)
    : QObject(panel)
    , m_screen(screen)
    , m_body(body)
    , m_panel(panel)
{
    screen->installEventFilter(this);
    place();
}

bool PalettePlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void PalettePlacement::place()
{
    const bool wide = m_screen->width() >= wideFrom;
    // m_wide starts empty and so equals neither bool, which makes the constructor's call apply a
    // shape. Later, 900 to 1200 returns here, while 900 to 899 goes on.
    if (m_wide == wide)
        return;
    m_wide = wide;
    m_panel->setShape(wide ? PalettePanel::Shape::column : PalettePanel::Shape::row);
    m_body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide)
        NoticeQueue::instance().stopKeepingClearOf(m_panel);
    else
        NoticeQueue::instance().keepClearOf(m_panel);
}
