#include "app/modules/draft_image/views/widgets/delete_draft_dialog.h"

#include "app/modules/widgets/filled_button.h"
#include "framework/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DeleteDraftDialog::DeleteDraftDialog(QWidget *parent)
    : DialogCard(parent)
    , m_description(new QLabel(this))
    , m_no(new FilledButton(QColor::fromRgba(0xFF4CAF50), this))
    , m_yes(new FilledButton(QColor::fromRgba(0xFFF44336), this))
{
    m_no->setObjectName(QStringLiteral("no"));
    m_yes->setObjectName(QStringLiteral("yes"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_no, 1);
    buttons->addWidget(m_yes, 1);
    body()->addWidget(m_description);
    body()->addLayout(buttons);
    setMinimumWidth(300);

    connect(m_no, &QPushButton::clicked, this, &DeleteDraftDialog::noPressed);
    connect(m_yes, &QPushButton::clicked, this, &DeleteDraftDialog::yesPressed);
    connect(&Translations::instance(), &Translations::localeChanged, this, &DeleteDraftDialog::retranslate);
    retranslate();
}

void DeleteDraftDialog::setDeleting(bool deleting)
{
    m_yes->setEnabled(!deleting);
}

void DeleteDraftDialog::retranslate()
{
    setTitle(translate(QStringLiteral("deleteTitle")));
    m_description->setText(translate(QStringLiteral("deleteDescription")));
    m_no->setText(translate(QStringLiteral("no")));
    m_yes->setText(translate(QStringLiteral("yes")));
}
