#pragma once

#include "platform/services.h"

// Opens web addresses in the user's browser. Only http and https addresses are handed on.
class DesktopUrlOpener : public UrlOpener
{
    Q_OBJECT
public:
    using UrlOpener::UrlOpener;
    QFuture<bool> openUrl(const QUrl &url) override;
};
