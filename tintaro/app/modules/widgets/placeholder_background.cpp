/*
 * Loads the configured placeholder image and falls back to the bundled one both when the result is
 * a null image and when the load fails.
 */
#include "app/modules/widgets/placeholder_background.h"

#include "config/app_config.h"
#include "framework/network_image_loader.h"

QImage PlaceholderBackground::bundled()
{
    return QImage(QStringLiteral(":/assets/images/placeholder.png"));
}

QFuture<QImage> PlaceholderBackground::load()
{
    return NetworkImageLoader::instance()
        .load(AppConfig::current().effectivePlaceholderUrl())
        .then([](const QImage &image) { return image.isNull() ? bundled() : image; })
        .onFailed([] { return bundled(); });
}
