#include "app/modules/paint/placeholder_background.h"

#include "config/app_config.h"
#include "framework/core/network_image_loader.h"

QImage PlaceholderBackground::bundled()
{
    return QImage(QStringLiteral(":/assets/images/placeholder.png"));
}

QFuture<QImage> PlaceholderBackground::load(NetworkImageLoader &pictures)
{
    // One continuation that reads the outcome itself: a failure handler chained after a value
    // would read a result that a cancelled load never has.
    return pictures
        .load(AppConfig::current().effectivePlaceholderUrl())
        .then([](QFuture<QImage> fetched) {
            try {
                const QImage image = fetched.result();
                return image.isNull() ? bundled() : image;
            } catch (...) {
                return bundled();
            }
        });
}
