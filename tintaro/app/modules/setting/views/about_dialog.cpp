#include "app/modules/setting/views/about_dialog.h"

#include "config/app_config.h"
#include "framework/navigator.h"
#include "framework/translations.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *paragraph(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

AboutDialog::AboutDialog(const PackageInformation &package, QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setMaximumWidth(440);

    auto *logo = new QLabel(this);
    QPixmap picture(QStringLiteral(":/assets/images/logo_1.png"));
    picture.setDevicePixelRatio(picture.width() / 64.0);
    logo->setPixmap(picture);

    auto *name = new QLabel(translate(QStringLiteral("appTitle")), this);
    QFont nameFont = name->font();
    nameFont.setPixelSize(20);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    auto *version = new QLabel(package.version, this);
    version->setObjectName(QStringLiteral("version"));
    auto *legal = new QLabel(legalLine(), this);
    legal->setObjectName(QStringLiteral("legal"));
    for (QLabel *small : {version, legal}) {
        QFont smallFont = small->font();
        smallFont.setPixelSize(12);
        small->setFont(smallFont);
    }

    auto *heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(name);
    heading->addWidget(version);
    heading->addWidget(legal);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(heading, 1);

    auto *licences = new QPushButton(QStringLiteral("View licenses"), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(licences, &QPushButton::clicked, this, [this] { QApplication::aboutQt(); });
    connect(close, &QPushButton::clicked, this, [] { Navigator::instance().back(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(licences);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    layout->addLayout(top);
    for (const char *key : {"aboutContent", "aboutDeveloper", "aboutContact"})
        layout->addWidget(paragraph(translate(QString::fromLatin1(key)), this));
    layout->addLayout(buttons);
}

QString AboutDialog::legalLine()
{
    return QStringLiteral("© %1 %2").arg(QDate::currentDate().year()).arg(AppConfig::current().siteAddress);
}
