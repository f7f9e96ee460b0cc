#pragma once

#include "app/modules/widgets/confirm_dialog.h"

// Asks whether to delete a draft.
class DeleteDraftDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    explicit DeleteDraftDialog(QWidget *parent = nullptr);

    // While the draft is being deleted, "yes" takes no further clicks.
    void setDeleting(bool deleting);
};
