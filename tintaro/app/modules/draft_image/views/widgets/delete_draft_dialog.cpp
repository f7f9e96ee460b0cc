/*
 * Gives ConfirmDialog the title and description of a deletion, and switches its "yes" button off
 * on request.
 */
#include "app/modules/draft_image/views/widgets/delete_draft_dialog.h"

#include <QPushButton>

DeleteDraftDialog::DeleteDraftDialog(QWidget *parent)
    : ConfirmDialog(QStringLiteral("deleteTitle"), QStringLiteral("deleteDescription"), parent)
{
}

void DeleteDraftDialog::setDeleting(bool deleting)
{
    yesButton()->setEnabled(!deleting);
}
