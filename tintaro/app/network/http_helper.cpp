/*
 * Creates HTTP clients and puts request addresses together from a base, a path and query items.
 */
#include "app/network/http_helper.h"

#include "app/data/enums/locale_enum.h"
#include "app/preferences/device_helper.h"
#include "app/network/http_client.h"

HttpHelper &HttpHelper::instance()
{
    static HttpHelper helper;
    return helper;
}

HttpClient *HttpHelper::client(QObject *owner) const
{
    return new HttpClient(owner);
}

QString HttpHelper::commonBase()
{
    return LocaleEnum::commonBaseUrl();
}

QString HttpHelper::languageBase()
{
    return LocaleEnum::getBaseUrlLocalization(DeviceHelper::getCurrentLocale());
}

QUrl HttpHelper::url(const QString &base, const QString &path, const QueryItems &query)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it.
    QUrl url(base + path, QUrl::StrictMode);
    if (query.isEmpty())
        return url;
    QByteArray encoded;
    for (const auto &[key, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Key and value are encoded before joining, so the only bare "&" and "=" are separators: q
        // with "a+b&c" becomes q=a%2Bb%26c.
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    // The text is already percent-encoded, which keeps it within Latin-1.
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

QString HttpHelper::bookPath(qint64 bookId)
{
    return Endpoints::coloringBooks + QLatin1Char('/') + QString::number(bookId);
}
