/*
 * Moves the three tools between a narrow and a wide layout as the screen's width crosses a limit.
 * An event filter on the screen turns its resizes into calls of place(), which returns at once
 * unless the choice has changed, and otherwise takes the tools out of their layouts and inserts
 * them anew. The screen is the parent and so owns the arrangement.
 */
#include "app/modules/paint/paint_screen_arrangement.h"

#include "app/modules/color/palette/palette_panel.h"
#include "app/modules/paint/brush_panel.h"
#include "app/modules/paint/paint_tool_bar.h"
#include "framework/widgets/notice_queue.h"

#include <QBoxLayout>
#include <QEvent>

PaintScreenArrangement::PaintScreenArrangement(NoticeQueue &notices, const Parts &parts)
    : QObject(parts.screen)
    , m_notices(notices)
    , m_parts(parts)
    , m_sideColumn(new QVBoxLayout)
{
    m_sideColumn->setContentsMargins(0, 0, 0, 0);
    m_sideColumn->setSpacing(0);
    // Empty while narrow, where it takes no room.
    parts.bodyRow->addLayout(m_sideColumn);
    parts.screen->installEventFilter(this);
    place();
}

bool PaintScreenArrangement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parts.screen && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void PaintScreenArrangement::place()
{
    // The limit itself counts as wide: 900 gives true, 899 false. The still empty m_wide equals
    // neither, so the constructor's call always places the tools.
    const bool wide = m_parts.screen->width() >= wideFrom;
    if (m_wide == wide)
        return;
    m_wide = wide;
    QWidget *const tools[] = {m_parts.toolBar, m_parts.brushPanel, m_parts.palette};
    for (QWidget *tool : tools) {
        // Removing a tool from a layout that does not hold it changes nothing, so nobody has to
        // track where it was.
        m_parts.screenColumn->removeWidget(tool);
        m_parts.canvasColumn->removeWidget(tool);
        m_parts.bodyRow->removeWidget(tool);
        m_sideColumn->removeWidget(tool);
    }
    m_parts.toolBar->setVertical(wide);
    m_parts.palette->setShape(wide ? PalettePanel::Shape::column : PalettePanel::Shape::row);
    // Read after setShape(), so the brush panel gets the width the palette asks for in its new
    // shape.
    m_parts.brushPanel->setColumnWidth(wide ? std::optional(m_parts.palette->sizeHint().width()) : std::nullopt);
    if (wide) {
        m_parts.bodyRow->insertWidget(0, m_parts.toolBar);
        m_sideColumn->addWidget(m_parts.brushPanel);
        m_sideColumn->addWidget(m_parts.palette, 1);
        // Nothing lies along the window's bottom edge any more: notices rest there, over the
        // canvas's side, and let strokes through.
        for (QWidget *tool : tools)
            m_notices.stopKeepingClearOf(tool);
        m_notices.letPointerThroughTo(m_parts.body);
    } else {
        m_parts.canvasColumn->addWidget(m_parts.brushPanel, 0, Qt::AlignHCenter);
        m_parts.canvasColumn->addWidget(m_parts.palette);
        m_parts.screenColumn->addWidget(m_parts.toolBar);
        for (QWidget *tool : tools)
            m_notices.keepClearOf(tool);
    }
}
