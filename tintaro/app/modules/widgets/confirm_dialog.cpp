/*
 * Fills a dialog card with a centred question and two buttons whose clicks are passed on as
 * signals. It does not close itself: whoever listens to the signals acts on the answer. The
 * translation keys are stored rather than the texts, so that the same method can fill in the
 * wording at construction and after each language change.
 */
#include "app/modules/widgets/confirm_dialog.h"

#include "app/modules/widgets/filled_button.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString &titleKey, const QString &descriptionKey, QWidget *parent)
    : DialogCard(parent)
    , m_titleKey(titleKey)
    , m_descriptionKey(descriptionKey)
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
    // Equal stretch factors share the row evenly, however long the two words are.
    buttons->addWidget(m_no, 1);
    buttons->addWidget(m_yes, 1);
    body()->addWidget(m_description);
    body()->addLayout(buttons);
    setMinimumWidth(300);
    // Enter keeps things as they are.
    setDefaultButton(m_no);

    connect(m_no, &QPushButton::clicked, this, &ConfirmDialog::noPressed);
    connect(m_yes, &QPushButton::clicked, this, &ConfirmDialog::yesPressed);
    whenLanguageChanges(this, [this] { retranslate(); });
    // The labels and buttons were created without text, so this first call gives them their
    // wording.
    retranslate();
}

void ConfirmDialog::retranslate()
{
    setTitle(translate(m_titleKey));
    m_description->setText(translate(m_descriptionKey));
    m_no->setText(translate(QStringLiteral("no")));
    m_yes->setText(translate(QStringLiteral("yes")));
}
