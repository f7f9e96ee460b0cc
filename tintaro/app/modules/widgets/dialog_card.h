#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The card of an in-window dialog: white, rounded, with an optional title above its content.
class DialogCard : public QWidget
{
    Q_OBJECT
public:
    explicit DialogCard(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_title; }
    QVBoxLayout *body() const { return m_body; }
    // The answer Enter gives, which has the keyboard when the dialog opens.
    void setDefaultButton(QPushButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The size in room of a card whose picture, shown by view in the shape shape, takes what the
    // rest of the card leaves, within largest: for cards sized to their picture (see DialogSizing).
    QSize sizeAroundPicture(const QWidget *view, const QSize &shape, const QSize &room, const QSize &largest, int minimumWidth) const;

private:
    QLabel *m_title;
    QVBoxLayout *m_body;
};
