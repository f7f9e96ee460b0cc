#include "app/modules/widgets/dialog_card.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal cornerRadius = 16;
}

DialogCard::DialogCard(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_body(new QVBoxLayout)
{
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    QPalette text = palette();
    text.setColor(QPalette::WindowText, QColor::fromRgba(0xDE000000));
    setPalette(text);
    m_title->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addLayout(m_body, 1);
}

void DialogCard::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void DialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}
