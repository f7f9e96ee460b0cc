/*
 * Keeps modal dialogs as a stack of frames, the last in m_frames on top. open() wraps the content
 * in a DialogFrame, moves the focus into it and disables what lies below. The frame reports a
 * backdrop press, Escape or Alt+Left by signal, and the layer answers with close(), which enables
 * what is uncovered and gives the focus back. Each frame also centres its content and keeps Tab
 * inside.
 */
#include "framework/widgets/dialog_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int dialogMargin = 24;
}

DialogFrame::DialogFrame(QWidget *content, bool barrierDismissible, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_barrierDismissible(barrierDismissible)
{
    content->setParent(this);
    // Changing the parent hides a widget, so the content has to be shown again; it appears once
    // the frame does.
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
    // Accepted even when the dialog is not dismissible, so the press does not travel on to the
    // parent.
    event->accept();
    if (m_barrierDismissible && !m_content->geometry().contains(event->position().toPoint()))
        emit backdropTapped();
}

bool DialogFrame::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        placeContent();
    return QWidget::event(event);
}

void DialogFrame::resizeEvent(QResizeEvent *)
{
    placeContent();
}

void DialogFrame::keyPressEvent(QKeyEvent *event)
{
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altLeft = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
    // Enter on the keypad carries KeypadModifier, which is masked out so that it counts as a plain
    // Enter.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter) {
        // An Enter that no control of the dialog took answers with its default button.
        for (QPushButton *button : m_content->findChildren<QPushButton *>()) {
            if (button->isDefault() && button->isVisibleTo(this) && button->isEnabled()) {
                event->accept();
                button->click();
                // Ends here because the click may have closed this dialog. Without a usable
                // default button, Enter goes on to QWidget.
                return;
            }
        }
    }
    if (!escape && !altLeft)
        return QWidget::keyPressEvent(event);
    event->accept();
    emit closeRequested();
}

QList<QWidget *> DialogFrame::focusStops() const
{
    QList<QWidget *> stops;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at this
    // frame, and isAncestorOf() drops the widgets of screens and other dialogs.
    for (QWidget *widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
    }
    return stops;
}

// Returns true in every case, so the focus is not passed on to a widget outside the dialog.
bool DialogFrame::focusNextPrevChild(bool next)
{
    const QList<QWidget *> stops = focusStops();
    if (stops.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // From the frame itself (the focus when the dialog opens) Tab enters at the first control.
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    qsizetype to;
    if (at < 0)
        to = next ? 0 : stops.size() - 1;
    else
        to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QSize DialogFrame::wantedSize(const QSize &room) const
{
    if (const auto *sizing = dynamic_cast<const DialogSizing *>(m_content)) {
        if (const std::optional<QSize> chosen = sizing->sizeFor(room))
            return *chosen;
    }
    QSize wanted = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    // The height is asked for the width the content can really get: a hint 600 wide in a room of
    // 400 asks for heightForWidth(400).
    if (m_content->hasHeightForWidth())
        wanted.setHeight(m_content->heightForWidth(qMin(wanted.width(), room.width())));
    return wanted;
}

void DialogFrame::placeContent()
{
    const QSize available = size().shrunkBy({dialogMargin, dialogMargin, dialogMargin, dialogMargin});
    // A frame of 320 x 480 leaves 272 x 432 inside the margins. The content's own minimum is
    // applied last and so wins over the room: a minimum width of 300 stays 300.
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

void DialogLayer::setCovered(QWidget *covered)
{
    m_covered = covered;
}

DialogFrame *DialogLayer::open(QWidget *content, bool barrierDismissible)
{
    auto *frame = new DialogFrame(content, barrierDismissible, this);
    frame->m_focusBefore = QApplication::focusWidget();
    frame->setGeometry(rect());
    connect(frame, &DialogFrame::backdropTapped, this, [this, frame] { close(frame); });
    connect(frame, &DialogFrame::closeRequested, this, [this, frame] { close(frame); });
    // Read before the new frame is appended, or top() would return the new frame and it would be
    // disabled below.
    DialogFrame *below = top();
    m_frames.append(frame);
    show();
    raise();
    frame->show();
    frame->raise();
    // The dialog's first control (its default answer) when it names one, else the frame.
    if (QWidget *initial = content->focusProxy(); initial && initial->isEnabled())
        initial->setFocus(Qt::TabFocusReason);
    else
        frame->setFocus();
    // Disabled only once the focus is inside the new dialog, so it is not handed to a neighbour.
    if (below)
        below->setEnabled(false);
    if (m_covered)
        m_covered->setEnabled(false);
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
    // A second close of the same frame finds nothing to remove and stops here, so closed is
    // emitted once for each dialog.
    if (!m_frames.removeOne(frame))
        return;
    QWidget *content = frame->content();
    frame->hide();
    // The frame has already left m_frames, so receivers see the stack without it, while the
    // content is still alive for them to read.
    emit closed(content);
    // A dialog is usually closed from a handler of one of its own buttons: delete it afterwards.
    frame->deleteLater();
    // Enabled before the focus is restored, since a disabled widget cannot take it.
    if (DialogFrame *uncovered = top())
        uncovered->setEnabled(true);
    else if (m_covered)
        m_covered->setEnabled(true);
    if (m_frames.isEmpty())
        hide();
    // The keyboard goes back where it was, with its ring if it was moving by keyboard.
    QWidget *before = frame->m_focusBefore;
    // The pointer is null when that widget was deleted while the dialog was open.
    if (before && before->isVisible() && before->isEnabled()) {
        const bool keyboard = before->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        before->setFocus(keyboard ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
    }
}

void DialogLayer::resizeEvent(QResizeEvent *)
{
    for (const auto &frame : std::as_const(m_frames)) {
        if (frame)
            frame->setGeometry(rect());
    }
}
