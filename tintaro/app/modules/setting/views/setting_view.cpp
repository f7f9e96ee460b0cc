#include "app/modules/setting/views/setting_view.h"

#include "app/modules/setting/views/about_dialog.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/widgets/app_bar.h"
#include "config/app_config.h"
#include "framework/icons.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/translations.h"
#include "platform/services.h"

#include <QPromise>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
class LaunchError : public QException
{
public:
    explicit LaunchError(const QUrl &url) : m_message(("Could not launch " + url.toString()).toUtf8()) {}
    const char *what() const noexcept override { return m_message.constData(); }
    void raise() const override { throw *this; }
    LaunchError *clone() const override { return new LaunchError(*this); }

private:
    QByteArray m_message;
};

// Nothing waits for these operations: their failures go to the unhandled-error log.
void reportUnhandled(QFuture<void> operation, QObject *context)
{
    operation.onFailed(context, [](const std::exception &error) { Log::unhandled(QString::fromUtf8(error.what())); });
}
} // namespace

SettingView::SettingView(QWidget *parent)
    : QWidget(parent)
    , m_bar(new AppBar(this))
    , m_privacy(new SettingTile(Icons::shieldOutline, this))
    , m_about(new SettingTile(Icons::informationOutline, this))
{
    setAutoFillBackground(true);
    m_bar->addBackButton();

    auto *list = new QWidget;
    auto *groups = new QVBoxLayout(list);
    groups->setContentsMargins(16, 16, 16, 16);
    groups->setSpacing(12);
    groups->addWidget(m_privacy);
    groups->addWidget(m_about);
    groups->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(scroll, 1);

    connect(m_privacy, &SettingTile::clicked, this, [this] { reportUnhandled(openUrl(), this); });
    connect(m_about, &SettingTile::clicked, this, &SettingView::showAbout);
    connect(&Translations::instance(), &Translations::localeChanged, this, &SettingView::retranslate);
    retranslate();
}

QUrl SettingView::privacyUrl()
{
    return QUrl(QStringLiteral("https://%1/privacy-policy").arg(AppConfig::current().siteAddress));
}

QFuture<void> SettingView::openUrl()
{
    const QUrl url = privacyUrl();
    try {
        return Services::urlOpener().openUrl(url).then(this, [url](bool opened) {
            if (!opened)
                throw LaunchError(url);
        });
    } catch (const std::exception &error) {
        QPromise<void> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        return failed.future();
    }
}

void SettingView::showAbout()
{
    QFuture<void> shown;
    try {
        shown = Services::packageInfo().info().then(this, [](const PackageInformation &package) {
            Navigator::instance().showDialog(new AboutDialog(package));
        });
    } catch (const std::exception &error) {
        Log::unhandled(QString::fromUtf8(error.what()));
        return;
    }
    reportUnhandled(shown, this);
}

void SettingView::retranslate()
{
    m_bar->setTitle(translate(QStringLiteral("setting")));
    m_privacy->setTexts(translate(QStringLiteral("privacy")), translate(QStringLiteral("privacyDescription")));
    m_about->setTexts(translate(QStringLiteral("about")), translate(QStringLiteral("aboutDescription")));
}
