/*
 * Holds the process's one configuration in a function-local static, which current() exposes by
 * reference and setCurrent() overwrites in place, so references already handed out see the new
 * values.
 */
#include "config/app_config.h"

namespace {
AppConfig &storage()
{
    static AppConfig config;
    return config;
}
} // namespace

QUrl AppConfig::effectivePlaceholderUrl() const
{
    if (!placeholderUrl.isEmpty())
        return placeholderUrl;
    return QUrl(QStringLiteral("https://%1/static/placeholder.png").arg(serverAddress));
}

const AppConfig &AppConfig::current()
{
    return storage();
}

void AppConfig::setCurrent(const AppConfig &config)
{
    storage() = config;
}
