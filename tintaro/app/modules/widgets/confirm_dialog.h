#pragma once

#include "app/modules/widgets/dialog_card.h"

class QLabel;
class QPushButton;

// Asks a yes-or-no question: "no" on the left, "yes" on the right, of equal width. The title and
// the description are translation keys.
class ConfirmDialog : public DialogCard
{
    Q_OBJECT
public:
    ConfirmDialog(const QString &titleKey, const QString &descriptionKey, QWidget *parent = nullptr);

    QPushButton *yesButton() const { return m_yes; }

signals:
    void noPressed();
    void yesPressed();

private:
    void retranslate();

    const QString m_titleKey;
    const QString m_descriptionKey;
    QLabel *m_description;
    QPushButton *m_no;
    QPushButton *m_yes;
};
