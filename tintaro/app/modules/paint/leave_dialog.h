#pragma once

#include "app/modules/widgets/dialog_card.h"

class QLabel;
class QPushButton;

// Asked when leaving the paint screen with strokes: "cancel", "discard" or "save".
class LeaveDialog : public DialogCard
{
    Q_OBJECT
public:
    explicit LeaveDialog(QWidget *parent = nullptr);

signals:
    void cancelPressed();
    void discardPressed();
    void savePressed();

private:
    QPushButton *addButton(const QString &key, const QColor &background);
    void retranslate();

    QLabel *m_description;
    QList<QPair<QPushButton *, QString>> m_buttons;
};
