#include "main.h"

#include "app/modules/own_picture/views/own_picture_entry.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "app/preferences/device_helper.h"
#include "app/preferences/shared_preference.h"
#include "app/routes/app_pages.h"
#include "config/app_config.h"
#include "config/theme/app_theme.h"
#include "config/translation/app_translation.h"
#include "framework/core/app_icon.h"
#include "framework/core/locale.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace App {
void main(AppShell &shell)
{
    // Nothing waits for the preference store: until it is ready the device's locale applies. The
    // stored language applies the moment the store is ready, in the same turn (a continuation
    // without context runs where the store finishes), so it is there before the home screen,
    // built meanwhile, paints its first frame.
    Translations &translations = shell.frame().translations();
    SharedPreference::init().then([translations = QPointer<Translations>(&translations)] {
        if (translations)
            translations->updateLocale(DeviceHelper::getCurrentLocale());
    });

    Log::setInfoEnabled(false);
    translations.setKeys(AppTranslation::keys());
    translations.setFallbackLocale({QStringLiteral("en"), {}, QStringLiteral("US")});

    AppTheme::follow(AppConfig::current().themeMode);
    QApplication::setWindowIcon(AppIcon::icon());

    Navigator &navigator = shell.frame().navigator();
    navigator.setRoutes(AppPages::routes());
    translations.updateLocale(Locale::device());
    navigator.toNamed(QStringLiteral("/home"));
    // Pictures of the user's own wait until the painting a program left unsaved is back, so they
    // never open under it.
    auto *ownPictures = new OwnPictureEntry(shell);
    // Once the platform's services are there: the painting a program left unsaved comes back.
    QTimer::singleShot(0, &shell, [&shell, ownPictures] { PaintScreenOpener::recover(shell.frame(), &shell, [ownPictures] { ownPictures->setReady(); }); });
}

void openFiles(AppShell &shell, const QStringList &files)
{
    if (OwnPictureEntry *entry = OwnPictureEntry::of(&shell))
        entry->openFiles(files);
}
} // namespace App
