#pragma once

#include "app/modules/widgets/dialog_card.h"

class QLabel;
class QPushButton;

// Asks whether to delete a draft: "no" on the left, "yes" on the right, of equal width.
class DeleteDraftDialog : public DialogCard
{
    Q_OBJECT
public:
    explicit DeleteDraftDialog(QWidget *parent = nullptr);

    // While the draft is being deleted, "yes" takes no further clicks.
    void setDeleting(bool deleting);

signals:
    void noPressed();
    void yesPressed();

private:
    void retranslate();

    QLabel *m_description;
    QPushButton *m_no;
    QPushButton *m_yes;
};
