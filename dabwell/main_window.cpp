#include "main_window.h"

#include "config/app_config.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/language_change.h"
#include "main.h"
#include "platform/service_registry.h"
#include "services/desktop_connectivity.h"
#include "services/desktop_package_info.h"
#include "services/desktop_paths.h"
#include "services/desktop_preferences.h"
#include "services/desktop_url_opener.h"
#include "services/gallery/picture_folder_gallery.h"
#include "services/sqlite/host_sqlite_service.h"
#include "window_placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHostAddress>
#include <QShortcut>
#include <QUrl>

namespace {
// A portrait window, like the phone screens the layouts were made for.
constexpr QSize defaultSize(480, 860);

bool serverIsLoopback()
{
    const QString host = QUrl(QStringLiteral("https://") + AppConfig::current().serverAddress).host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_shell(new AppShell)
{
    // The application starts first; everything it asks of the platform waits for the event loop,
    // by which time the services below are registered.
    App::main(*m_shell);
    setCentralWidget(m_shell);
    if (!WindowPlacement::restore(*this))
        resize(defaultSize);
    registerServices();

    // The close goes through the screen on top, which may ask about unsaved work first.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this, &MainWindow::toggleFullScreen);

    whenLanguageChanges(this, [this] { retitle(); });
    retitle();
}

void MainWindow::registerServices()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.registerService(ServiceNames::connectivity, std::make_shared<DesktopConnectivity>(serverIsLoopback()));
    registry.registerService(ServiceNames::packageInfo, std::make_shared<DesktopPackageInfo>());
    registry.registerService(ServiceNames::paths, std::make_shared<DesktopPaths>());
    registry.registerService(ServiceNames::preferences, std::make_shared<DesktopPreferences>(DesktopPreferences::defaultFilePath()));
    registry.registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>());
    registry.registerService(ServiceNames::urlOpener, std::make_shared<DesktopUrlOpener>());
    registry.registerService(ServiceNames::gallery, std::make_shared<PictureFolderGallery>());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Reached only once nothing keeps the window open any more.
    WindowPlacement::save(*this);
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!std::exchange(m_fitted, true))
        WindowPlacement::fitToScreen(*this);
}

void MainWindow::toggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::retitle()
{
    // Window systems append the application's display name to a title that does not already end
    // with it; the display name follows the language so the title is shown as it is.
    const QString title = translate(QStringLiteral("appTitle"));
    QGuiApplication::setApplicationDisplayName(title);
    setWindowTitle(title);
}
