/*
 * Builds both pages of the about box at once and switches between them by visibility. On the
 * licences page the list's current row drives the text: showComponent takes the row as an index
 * into components(), reads that entry's resources and joins them. The card's size follows the
 * visible page: sizeHint serves the about page at a fixed width, while sizeFor lets the licences
 * page take the height available. The close buttons go back through the navigator of the frame
 * that holds the dialog.
 */
#include "app/modules/setting/views/about_dialog.h"

#include "app/modules/widgets/filled_button.h"
#include "config/app_config.h"
#include "framework/core/app_icon.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// Wide enough for the credits to read as paragraphs, narrow enough for a phone-sized window.
constexpr int preferredWidth = 400;
// Licence texts are laid out in eighty columns, which fit at this width in wide windows; narrower
// ones wrap them. The height takes what the window gives.
constexpr int licencesWidth = 680;
constexpr int logoSize = 64;
const QColor closeColour = QColor::fromRgba(0xFF0284C7);
const QColor secondaryColour = QColor::fromRgba(0xFF757575);

// The wrapping makes the label's height depend on its width, which is why sizeHint asks for the
// height at a given width.
QLabel *paragraph(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A resource that cannot be opened reads as empty text, so a missing licence leaves the text box
// blank and raises no error.
QString readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

FilledButton *closeButton(QWidget *parent)
{
    auto *close = new FilledButton(closeColour, parent);
    close->setText(translate(QStringLiteral("close")));
    // The frame is looked up at the click and not here: SettingView builds the dialog without a
    // parent, before showDialog receives it, so there is no frame to find yet. With parent as the
    // connection's context, the captured pointer is not used after the page is gone.
    QObject::connect(close, &QPushButton::clicked, parent, [parent] { Frame::of(parent).navigator().back(); });
    return close;
}
} // namespace

AboutDialog::AboutDialog(const PackageInformation &package, QWidget *parent)
    : DialogCard(parent)
{
    // Only the page shown takes part in the layout, so each sizes the card by itself.
    m_aboutPage = aboutPage(package);
    m_licencesPage = licencesPage();
    // Hidden before the dialog is first shown, so it opens on the about page and is measured by
    // that page alone.
    m_licencesPage->hide();
    body()->addWidget(m_aboutPage);
    body()->addWidget(m_licencesPage);
}

// Expects one of the two pages; the other is hidden by the same comparison, so they are not shown
// together.
void AboutDialog::showPage(QWidget *page)
{
    m_aboutPage->setVisible(page == m_aboutPage);
    m_licencesPage->setVisible(page == m_licencesPage);
    // Both sizeHint and sizeFor answer differently after the switch, so the surrounding layout has
    // to be told to ask again.
    updateGeometry();
}

QWidget *AboutDialog::aboutPage(const PackageInformation &package)
{
    auto *page = new QWidget(this);
    auto *logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("logo"));
    // The size is in logical pixels and the ratio scales the bitmap: at a ratio of 2 the 64-pixel
    // logo is asked for with 128 device pixels a side, which keeps it sharp.
    logo->setPixmap(AppIcon::icon().pixmap(QSize(logoSize, logoSize), devicePixelRatioF()));

    auto *name = new QLabel(translate(QStringLiteral("appTitle")), page);
    QFont nameFont = name->font();
    nameFont.setPixelSize(20);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    auto *version = new QLabel(package.version, page);
    version->setObjectName(QStringLiteral("version"));
    auto *legal = new QLabel(legalLine(), page);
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

    auto *licences = new FilledButton(secondaryColour, page);
    licences->setObjectName(QStringLiteral("viewLicences"));
    licences->setText(translate(QStringLiteral("viewLicenses")));
    // The page is shown before the focus moves, since a hidden list cannot take the keyboard. With
    // the focus there, the arrow keys change the component straight away.
    connect(licences, &QPushButton::clicked, this, [this] {
        showPage(m_licencesPage);
        m_components->setFocus();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(licences);
    FilledButton *close = closeButton(page);
    buttons->addWidget(close);
    setDefaultButton(close);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(top);
    for (const char *key : {"aboutContent", "aboutDeveloper", "aboutContact"})
        layout->addWidget(paragraph(translate(QString::fromLatin1(key)), page));
    layout->addLayout(buttons);
    return page;
}

QWidget *AboutDialog::licencesPage()
{
    auto *page = new QWidget(this);
    auto *title = new QLabel(translate(QStringLiteral("thirdPartyLicenses")), page);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);

    m_components = new QListWidget(page);
    // Rows are added in the order of components(), because showComponent uses the row number as an
    // index into that same list.
    for (const Component &component : components())
        m_components->addItem(QStringLiteral("%1 — %2").arg(component.name, component.licence));
    // Needs the rows added above, as sizeHintForRow gives -1 for an empty list. Three components
    // allow the height of four rows, which leaves some slack for the frame and the rest of the
    // page to the licence text.
    m_components->setMaximumHeight(m_components->sizeHintForRow(0) * (m_components->count() + 1));
    m_licence = new QPlainTextEdit(page);
    m_licence->setReadOnly(true);
    QFont fixed(QStringLiteral("monospace"));
    // Where no family called "monospace" is installed, the hint makes the font matching look for a
    // typewriter face, which keeps the columns of the licence texts aligned.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(12);
    m_licence->setFont(fixed);
    connect(m_components, &QListWidget::currentRowChanged, this, &AboutDialog::showComponent);
    // Has to follow both the making of m_licence and the connection above: moving the current row
    // from -1 to 0 calls showComponent, which writes the first licence into that text box.
    m_components->setCurrentRow(0);

    auto *back = new FilledButton(secondaryColour, page);
    back->setObjectName(QStringLiteral("backToAbout"));
    back->setText(translate(QStringLiteral("back")));
    connect(back, &QPushButton::clicked, this, [this] { showPage(m_aboutPage); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    FilledButton *close = closeButton(page);
    close->setDefault(true);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(m_components);
    // The only widget here with a stretch, so extra height goes to the licence text.
    layout->addWidget(m_licence, 1);
    layout->addLayout(buttons);
    return page;
}

// The list is built anew at each call with the same order. The Qt entry names the version of the
// library loaded at run time, and carries two texts because the LGPL 3.0 is written as additions
// to the GPL 3.0.
QList<AboutDialog::Component> AboutDialog::components()
{
    const QString licences = QStringLiteral(":/assets/licences/");
    return {
        {QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), QStringLiteral("GNU LGPL 3.0"),
         {licences + QStringLiteral("LGPL-3.0.txt"), licences + QStringLiteral("GPL-3.0.txt")}},
        {QStringLiteral("SQLite"), QStringLiteral("Public domain"), {licences + QStringLiteral("sqlite.txt")}},
        {QStringLiteral("Material Design Icons"), QStringLiteral("SIL OFL 1.1, CC BY 4.0"), {licences + QStringLiteral("materialdesignicons.txt")}},
    };
}

void AboutDialog::showComponent(int row)
{
    const QList<Component> all = components();
    // The list reports row -1 when it has no current row; the text shown before then stays.
    if (row < 0 || row >= all.size())
        return;
    QStringList texts;
    for (const QString &path : all.at(row).texts)
        texts << readResource(path);
    m_licence->setPlainText(texts.join(QStringLiteral("\n\n")));
}

bool AboutDialog::showsLicences() const
{
    // Asked relative to the dialog, so the answer is right even while the dialog itself is not on
    // screen, as when it is sized before being shown.
    return m_licencesPage->isVisibleTo(this);
}

QSize AboutDialog::sizeHint() const
{
    return {preferredWidth, heightForWidth(preferredWidth)};
}

std::optional<QSize> AboutDialog::sizeFor(const QSize &room) const
{
    // Without a size of its own here, the about page leaves the caller to size the card by other
    // means.
    if (!showsLicences())
        return std::nullopt;
    // A room of 1000 by 700 gives 680 by 700; one of 500 by 700 gives 500 by 700, so the card does
    // not outgrow its room.
    return QSize(qMin(licencesWidth, room.width()), room.height());
}

QString AboutDialog::legalLine()
{
    return QStringLiteral("© %1 %2").arg(QDate::currentDate().year()).arg(AppConfig::current().siteAddress);
}
