#include "app/modules/setting/views/about_dialog.h"

#include "app/modules/widgets/filled_button.h"
#include "config/app_config.h"
#include "framework/navigator.h"
#include "framework/translations.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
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

namespace {
// Wide enough for the credits to read as paragraphs, narrow enough for a phone-sized window.
constexpr int preferredWidth = 400;
} // namespace

AboutDialog::AboutDialog(const PackageInformation &package, QWidget *parent)
    : DialogCard(parent)
{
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

    auto *licences = new FilledButton(QColor::fromRgba(0xFF757575), this);
    licences->setText(QStringLiteral("View licenses"));
    auto *close = new FilledButton(QColor::fromRgba(0xFF0284C7), this);
    close->setText(QStringLiteral("Close"));
    connect(licences, &QPushButton::clicked, this, [this] { QApplication::aboutQt(); });
    connect(close, &QPushButton::clicked, this, [] { Navigator::instance().back(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(licences);
    buttons->addWidget(close);

    QVBoxLayout *layout = body();
    layout->setSpacing(12);
    layout->addLayout(top);
    for (const char *key : {"aboutContent", "aboutDeveloper", "aboutContact"})
        layout->addWidget(paragraph(translate(QString::fromLatin1(key)), this));
    layout->addLayout(buttons);
}

QSize AboutDialog::sizeHint() const
{
    return {preferredWidth, heightForWidth(preferredWidth)};
}

QString AboutDialog::legalLine()
{
    return QStringLiteral("© %1 %2").arg(QDate::currentDate().year()).arg(AppConfig::current().siteAddress);
}
