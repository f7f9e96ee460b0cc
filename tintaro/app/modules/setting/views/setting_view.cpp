/*
 * Shows three tiles in a scrolling list and gives each its action: the privacy page in the
 * browser, the about box, the language route. The first two wait for a platform service through
 * whenFinished, with this view as context. Such a service can fail by throwing at once or through
 * its future, so both ways are handled, and both end as text in reportUnhandled. The captions are
 * set in retranslate alone, at construction and after each language change.
 */
#include "app/modules/setting/views/setting_view.h"

#include "app/modules/setting/views/about_dialog.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/widgets/app_bar.h"
#include "config/app_config.h"
#include "framework/core/failure.h"
#include "framework/core/future_failure.h"
#include "framework/core/icons.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/navigator.h"
#include "platform/services.h"

#include <QPromise>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Nothing waits for these operations: their failures go to the unhandled-error log.
void reportUnhandled(const QString &failure)
{
    // futureFailure gives an empty text for a future that succeeded, so success logs nothing.
    if (!failure.isEmpty())
        Log::unhandled(failure);
}
} // namespace

SettingView::SettingView(Frame &, QWidget *parent)
    : QWidget(parent)
    , m_bar(new AppBar(this))
    , m_privacy(new SettingTile(Icons::shieldOutline, this))
    , m_about(new SettingTile(Icons::informationOutline, this))
    , m_language(new SettingTile(Icons::translate, this))
{
    setAutoFillBackground(true);
    m_bar->addBackButton();

    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    auto *list = new QWidget;
    auto *groups = new QVBoxLayout(list);
    groups->setContentsMargins(16, 16, 16, 16);
    groups->setSpacing(12);
    groups->addWidget(m_privacy);
    groups->addWidget(m_about);
    groups->addWidget(m_language);
    // Takes up the spare height, so the tiles stay together at the top of a tall window.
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

    connect(m_privacy, &SettingTile::clicked, this, [this] { whenFinished(this, openUrl(), [](const QFuture<void> &opened) { reportUnhandled(futureFailure(opened)); }); });
    connect(m_about, &SettingTile::clicked, this, &SettingView::showAbout);
    connect(m_language, &SettingTile::clicked, this, [this] { Frame::of(this).navigator().toNamed(QStringLiteral("/language")); });
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

QUrl SettingView::privacyUrl()
{
    return QUrl(QStringLiteral("https://%1/privacy-policy").arg(AppConfig::current().siteAddress));
}

QFuture<void> SettingView::openUrl()
{
    const QUrl url = privacyUrl();
    // A QPromise can be moved but not copied. The shared pointer lets both lambdas below use the
    // same one and keeps it alive after this method has returned, until the browser's answer
    // comes.
    auto launched = std::make_shared<QPromise<void>>();
    launched->start();
    auto fail = [launched](const QString &why) {
        // Stored before finish(), so whoever waits on the future finds the failure as soon as it
        // ends.
        launched->setException(Failure(why));
        launched->finish();
    };
    try {
        whenFinished(this, Services::urlOpener().openUrl(url), [launched, fail, url](const QFuture<bool> &answer) {
            // The failure is checked first because result() would throw on a failed future. A
            // failed request and an answer of false thus end in the same message.
            if (futureFailure(answer).isEmpty() && answer.result()) {
                launched->finish();
                return;
            }
            fail(QStringLiteral("Could not launch ") + url.toString());
        });
    } catch (const std::exception &error) {
        // Reached when the opener throws instead of returning a future; its own message is kept,
        // and the caller still gets the failure through the future.
        fail(QString::fromUtf8(error.what()));
    }
    return launched->future();
}

void SettingView::showAbout()
{
    try {
        whenFinished(this, Services::packageInfo().info(), [this](const QFuture<PackageInformation> &package) {
            // Asked before result(), which would rethrow the failure inside this callback. The
            // dialog is only made once the package information, which its constructor needs, is
            // there.
            if (const QString failure = futureFailure(package); !failure.isEmpty())
                reportUnhandled(failure);
            else
                Frame::of(this).navigator().showDialog(new AboutDialog(package.result()));
        });
    } catch (const std::exception &error) {
        reportUnhandled(QString::fromUtf8(error.what()));
    }
}

// The tiles keep finished strings and not keys, so each text has to be looked up and set again
// here.
void SettingView::retranslate()
{
    m_bar->setTitle(translate(QStringLiteral("setting")));
    m_privacy->setTexts(translate(QStringLiteral("privacy")), translate(QStringLiteral("privacyDescription")));
    m_about->setTexts(translate(QStringLiteral("about")), translate(QStringLiteral("aboutDescription")));
    m_language->setTexts(translate(QStringLiteral("language")), translate(QStringLiteral("languageDescription")));
}
