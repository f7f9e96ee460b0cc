/*
 * Stacks a message over a retry button, with the button and the refresh key both calling the one
 * function given at construction. The texts are set apart from the layout, so a language change
 * replaces them in place.
 */
#include "app/modules/grids/load_failed_line.h"

#include "app/modules/widgets/filled_button.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

LoadFailedLine::LoadFailedLine(std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_retry(new FilledButton(QColor::fromRgba(0xFF0284C7), this))
{
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont larger = m_message->font();
    larger.setPixelSize(16);
    m_message->setFont(larger);
    m_message->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // One part of the spare height goes above and two below, so the message and button sit above
    // the middle: 300 spare pixels split into 100 and 200.
    layout->addStretch(1);
    layout->addWidget(m_message);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    connect(m_retry, &QPushButton::clicked, this, retry);
    // A shortcut of a hidden widget never fires, so only the list on screen hears it.
    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, retry);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

void LoadFailedLine::retranslate()
{
    m_message->setText(translate(QStringLiteral("listLoadFailed")));
    m_retry->setText(translate(QStringLiteral("retry")));
}
