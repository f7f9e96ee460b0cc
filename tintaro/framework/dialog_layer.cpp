/*
 * Shows a stack of dialogs, each centred in its own dimmed frame that covers the layer. Opening
 * appends a frame and gives it the focus; a press on the backdrop or closeTop() leads to close(),
 * which takes the frame off the list, announces its content and deletes it later. The layer shows
 * itself when a frame opens and hides after the last one closes.
 */
#include "framework/dialog_layer.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int dialogMargin = 24;
}

DialogFrame::DialogFrame(QWidget *content, bool barrierDismissible, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_barrierDismissible(barrierDismissible)
{
    content->setParent(this);
    content->show();
    setFocusPolicy(Qt::StrongFocus);
}

void DialogFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void DialogFrame::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when nothing closes, so the press does not travel on to the widgets behind the
    // dialog.
    event->accept();
    if (m_barrierDismissible && !m_content->geometry().contains(event->position().toPoint()))
        emit backdropTapped();
}

bool DialogFrame::event(QEvent *event)
{
    // Qt posts this when the content's size hints change, so a dialog that grows is sized and
    // centred again.
    if (event->type() == QEvent::LayoutRequest)
        placeContent();
    return QWidget::event(event);
}

void DialogFrame::resizeEvent(QResizeEvent *)
{
    placeContent();
}

QSize DialogFrame::wantedSize(const QSize &room) const
{
    if (const auto *sizing = dynamic_cast<const DialogSizing *>(m_content)) {
        if (const std::optional<QSize> chosen = sizing->sizeFor(room))
            return *chosen;
    }
    QSize wanted = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    // The height is asked for at the width the dialog will really get, since wrapped text grows
    // taller when the room is narrower.
    if (m_content->hasHeightForWidth())
        wanted.setHeight(m_content->heightForWidth(qMin(wanted.width(), room.width())));
    return wanted;
}

void DialogFrame::placeContent()
{
    const QSize available = size().shrunkBy({dialogMargin, dialogMargin, dialogMargin, dialogMargin});
    // The minimum size is applied last and so wins over the margins. In a 400 x 800 frame 352 x
    // 752 is available, and a wanted 500 x 300 becomes 352 x 300.
    const QSize contentSize = wantedSize(available).boundedTo(available).expandedTo(m_content->minimumSize());
    QRect area({0, 0}, contentSize);
    area.moveCenter(rect().center());
    m_content->setGeometry(area);
}

DialogLayer::DialogLayer(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

DialogFrame *DialogLayer::open(QWidget *content, bool barrierDismissible)
{
    auto *frame = new DialogFrame(content, barrierDismissible, this);
    frame->setGeometry(rect());
    connect(frame, &DialogFrame::backdropTapped, this, [this, frame] { close(frame); });
    m_frames.append(frame);
    show();
    raise();
    frame->show();
    frame->raise();
    frame->setFocus();
    return frame;
}

bool DialogLayer::closeTop()
{
    if (m_frames.isEmpty())
        return false;
    close(m_frames.last());
    return true;
}

DialogFrame *DialogLayer::top() const
{
    return m_frames.isEmpty() ? nullptr : m_frames.last().data();
}

void DialogLayer::close(DialogFrame *frame)
{
    // A second close of the same frame finds it gone from the list and does nothing, so closed()
    // is emitted once.
    if (!m_frames.removeOne(frame))
        return;
    QWidget *content = frame->content();
    frame->hide();
    emit closed(content);
    // A dialog is usually closed from a handler of one of its own buttons: delete it afterwards.
    frame->deleteLater();
    // Checked after the signal, so a dialog opened by a handler of closed() keeps the layer
    // visible.
    if (m_frames.isEmpty())
        hide();
}

void DialogLayer::resizeEvent(QResizeEvent *)
{
    for (const auto &frame : std::as_const(m_frames)) {
        if (frame)
            frame->setGeometry(rect());
    }
}
