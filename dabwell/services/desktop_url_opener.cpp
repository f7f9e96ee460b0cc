/*
 * Passes http and https addresses to the desktop and answers with an already finished future.
 */
#include "services/desktop_url_opener.h"

#include <QDesktopServices>

QFuture<bool> DesktopUrlOpener::openUrl(const QUrl &url)
{
    const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return QtFuture::makeReadyFuture(web && QDesktopServices::openUrl(url));
}
