/*
 * Applies a chosen language at once and then stores its code. The store answers later through
 * whenFinished, and the screen closes at that point whether or not the write succeeded; a failure
 * is only logged.
 */
#include "app/modules/language/controllers/language_controller.h"

#include "app/preferences/shared_preference.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

void LanguageController::updateLanguageMode(const Locale &locale)
{
    const QString languageCode = QStringLiteral("language_code");
    Log::info(this, locale.languageCode);
    Log::info(this, SharedPreference::getString(languageCode));
    frame().translations().updateLocale(locale);
    // A language that could not be stored still applies until the application ends.
    whenFinished(this, SharedPreference::setString(languageCode, locale.languageCode), [this](const QFuture<bool> &stored) {
        const QString failure = futureFailure(stored);
        // The order matters: result() is read only when there is no failure, as it throws for a
        // future that ended in an exception. An answer of false is logged too, without a reason.
        if (!failure.isEmpty() || !stored.result())
            Log::error(this, QStringLiteral("updateLanguageMode - error: the language was not stored") + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
        frame().navigator().back();
    });
}
