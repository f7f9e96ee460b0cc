/*
 * Lays a wrapping message beside a retry button and passes the button's click on as retryPressed;
 * showing and hiding the line is left to its owner.
 */
#include "app/modules/paint/line_art_failed_line.h"

#include "app/modules/widgets/filled_button.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QLabel>

LineArtFailedLine::LineArtFailedLine(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_retry(new FilledButton(QColor::fromRgba(0xFF0284C7), this))
{
    m_retry->setObjectName(QStringLiteral("retryLineArt"));
    m_message->setWordWrap(true);
    QFont text = m_message->font();
    text.setPixelSize(14);
    m_message->setFont(text);
    // The theme's error colour for text.
    m_message->setForegroundRole(QPalette::BrightText);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(12);
    // The stretch gives the message all the spare width, so the button keeps to its own size.
    layout->addWidget(m_message, 1);
    layout->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &LineArtFailedLine::retryPressed);
    whenLanguageChanges(this, [this] { retranslate(); });
    // The label starts without text, so the first texts are set here, without waiting for a
    // language change.
    retranslate();
}

void LineArtFailedLine::retranslate()
{
    m_message->setText(translate(QStringLiteral("lineArtFailed")));
    m_retry->setText(translate(QStringLiteral("retry")));
}
