/*
 * Builds the application shell for one test and takes it down again, resetting process-wide state
 * on both sides. The constructor clears the draft database, preferences and locale and registers
 * the services before it creates the shell. The accessors all go through the shell's frame. The
 * waiting methods run the event loop until the navigator or the preferences have settled, and give
 * false when that takes too long.
 */
#include "frame_fixture.h"

#include "app/preferences/shared_preference.h"
#include "app/providers/draft_image_provider.h"
#include "config/translation/app_translation.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "platform/service_registry.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QTest>

FrameFixture::FrameFixture()
{
    DraftImageProvider::resetDatabaseForTesting();
    // As at start-up: the information log is off.
    Log::setInfoEnabled(false);
    SharedPreference::reset();
    // Set before the shell exists, so the host's own language has no say in what the tests read.
    Locale::setDeviceOverride({QStringLiteral("en"), {}, QStringLiteral("US")});
    registerServices();

    m_shell = std::make_unique<AppShell>();
    notices().setTiming({40, 80});
    translations().setKeys(AppTranslation::keys());
    translations().updateLocale({QStringLiteral("en"), {}, QStringLiteral("US")});
    m_shell->resize(480, 860);
    m_shell->show();
}

FrameFixture::~FrameFixture()
{
    // The shell goes before the registry is cleared, so whatever its widgets look up while being
    // destroyed is still registered.
    m_shell.reset();
    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().clear();
    SharedPreference::reset();
    Locale::clearDeviceOverride();
}

void FrameFixture::registerServices()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.registerService(ServiceNames::connectivity, connectivity);
    registry.registerService(ServiceNames::preferences, preferences);
    registry.registerService(ServiceNames::urlOpener, urlOpener);
    registry.registerService(ServiceNames::gallery, std::make_shared<FailingGallery>());
    registry.registerService(ServiceNames::packageInfo, std::make_shared<FixedPackageInfo>());
    registry.registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>(m_databases.path()));
}

Frame &FrameFixture::frame() const
{
    return m_shell->frame();
}

Navigator &FrameFixture::navigator() const
{
    return frame().navigator();
}

NoticeQueue &FrameFixture::notices() const
{
    return frame().notices();
}

ControllerRegistry &FrameFixture::controllers() const
{
    return frame().controllers();
}

Translations &FrameFixture::translations() const
{
    return frame().translations();
}

bool FrameFixture::waitForRoute(const QString &route)
{
    // A bound on a hang, not a time: some routes open only after a picture is read and decoded,
    // which under the sanitizers on a busy machine takes many seconds.
    constexpr int hangMs = 60000;
    const Navigator &nav = navigator();
    // The route name alone is not enough: a match with operations still pending does not count as
    // arrived.
    return QTest::qWaitFor([&] { return !nav.hasPendingOperations() && nav.currentRoute() == route; }, hangMs);
}

void FrameFixture::openNamed(const QString &route)
{
    navigator().toNamed(route);
    // openRoute dereferences the page right after this call, so a route that did not open ends the
    // run here.
    if (!waitForRoute(route))
        qFatal("%s did not open", qPrintable(route));
}

QWidget *FrameFixture::currentPage() const
{
    return navigator().currentPage();
}

bool FrameFixture::prepareStore(const QHash<QString, QString> &entries)
{
    // The new store has to be registered before init asks for it. The load is then released only
    // once it was requested, and either wait running out gives false.
    preferences = std::make_shared<FakePreferenceStore>(entries);
    registerServices();
    SharedPreference::init();
    if (!QTest::qWaitFor([this] { return preferences->loadRequested(); }))
        return false;
    preferences->releaseLoad();
    return QTest::qWaitFor([] { return SharedPreference::isReady(); });
}
