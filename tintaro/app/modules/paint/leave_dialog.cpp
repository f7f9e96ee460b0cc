/*
 * Asks whether to cancel, discard or save when a painting is left, and reports the answer as one
 * of three signals without acting on it. Each button is kept in m_buttons with its translation
 * key, so retranslate can set all the texts in one loop, while the constructor picks buttons out
 * by position.
 */
#include "app/modules/paint/leave_dialog.h"

#include "app/modules/widgets/filled_button.h"
#include "config/theme/app_theme.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LeaveDialog::LeaveDialog(QWidget *parent)
    : DialogCard(parent)
    , m_description(new QLabel(this))
{
    m_description->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // Cancel is a quiet grey of the theme, which reads on the card in either theme.
    for (QPushButton *button : {addButton(QStringLiteral("cancel"), AppTheme::current().onSurfaceMuted), addButton(QStringLiteral("discard"), QColor::fromRgba(0xFFF44336)),
                                addButton(QStringLiteral("save"), QColor::fromRgba(0xFF4CAF50))})
        buttons->addWidget(button);
    body()->addWidget(m_description);
    body()->addLayout(buttons);
    setMinimumWidth(320);
    // Enter keeps the painting.
    setDefaultButton(m_buttons.at(2).first);

    // The positions follow the addButton calls in the braced list above, which run from left to
    // right: 0 is cancel, 1 discard, 2 save. Reordering that list means changing these lines and
    // the default button too.
    connect(m_buttons.at(0).first, &QPushButton::clicked, this, &LeaveDialog::cancelPressed);
    connect(m_buttons.at(1).first, &QPushButton::clicked, this, &LeaveDialog::discardPressed);
    connect(m_buttons.at(2).first, &QPushButton::clicked, this, &LeaveDialog::savePressed);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

// The key serves as both object name and translation key. The button has no text until retranslate
// runs, and the caller places it in a layout.
QPushButton *LeaveDialog::addButton(const QString &key, const QColor &background)
{
    auto *button = new FilledButton(background, this);
    button->setObjectName(key);
    m_buttons.append({button, key});
    return button;
}

void LeaveDialog::retranslate()
{
    setTitle(translate(QStringLiteral("saveTitle")));
    m_description->setText(translate(QStringLiteral("saveDescription")));
    for (const auto &[button, key] : std::as_const(m_buttons))
        button->setText(translate(key));
}
