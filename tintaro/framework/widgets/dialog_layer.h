#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

// Implemented by dialog content that sizes itself for the room it gets (a picture that grows with
// the window) instead of by its size hint.
class DialogSizing
{
public:
    virtual ~DialogSizing() = default;
    // The size to take in room (the window less the dialog's margins), or nothing to be sized by
    // its hints as other content is. The frame keeps the size within room either way.
    virtual std::optional<QSize> sizeFor(const QSize &room) const = 0;
};

// Modal dialogs inside the window: each one sits centred over a dimmed backdrop that covers the
// screen below it and takes its input. A tap on the backdrop closes a dismissible dialog; Escape
// or Alt+Left closes any. Tab and Backtab cycle through the dialog's own controls.
class DialogFrame : public QWidget
{
    Q_OBJECT
public:
    DialogFrame(QWidget *content, bool barrierDismissible, QWidget *parent);

    QWidget *content() const { return m_content; }
    // The controls Tab walks through, in focus-chain order.
    QList<QWidget *> focusStops() const;

signals:
    void backdropTapped();
    void closeRequested();

protected:
    // Content whose size hint changes (a dialog that finishes loading) is placed anew.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeContent();
    QSize wantedSize(const QSize &room) const;

    QWidget *m_content;
    bool m_barrierDismissible;
    // Where the focus was when the dialog opened; it goes back there when the dialog closes.
    QPointer<QWidget> m_focusBefore;

    friend class DialogLayer;
};

// While a dialog is open, what lies beneath it (the covered widget and the dialogs below the top
// one) is disabled: it can neither take the focus nor answer its shortcuts, so the keyboard stays
// with the top dialog.
class DialogLayer : public QWidget
{
    Q_OBJECT
public:
    explicit DialogLayer(QWidget *parent);

    // The widget the dialogs cover, disabled while any is open.
    void setCovered(QWidget *covered);

    // Shows content as the top dialog; the layer owns it from now on.
    DialogFrame *open(QWidget *content, bool barrierDismissible);
    // Closes the top dialog; false when none is open.
    bool closeTop();
    bool isOpen() const { return !m_frames.isEmpty(); }
    DialogFrame *top() const;

signals:
    void closed(QWidget *content);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void close(DialogFrame *frame);

    QPointer<QWidget> m_covered;
    QList<QPointer<DialogFrame>> m_frames;
};
