#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class HttpClient;
class QObject;

// Relative paths of the content server's endpoints, after a base address ending in "/api/v1/".
namespace Endpoints {
inline const QString coloringImages = QStringLiteral("coloring_images");
inline const QString popularImages = QStringLiteral("coloring_images/popular");
inline const QString searchImages = QStringLiteral("coloring_images/search");
inline const QString coloringBooks = QStringLiteral("coloring_books");
} // namespace Endpoints

// Query keys of the paginated endpoints.
namespace QueryKeys {
inline const QString page = QStringLiteral("page");
inline const QString search = QStringLiteral("q");
} // namespace QueryKeys

using QueryItems = QList<QPair<QString, QString>>;

// Hands out the content server's HTTP clients and builds its request addresses.
class HttpHelper
{
public:
    static HttpHelper &instance();

    // A new client for one controller, owned by it and ending with it.
    HttpClient *client(QObject *owner) const;

    // "https://<server>/api/v1/".
    static QString commonBase();
    // The base address of the current language ("https://<server>/vi/api/v1/" for Vietnamese),
    // worked out anew at every call so a language change takes effect with the next request.
    static QString languageBase();

    // base followed by path, and the query items in standard query encoding ("+" and "&" in a
    // value are escaped, an empty value is still sent).
    static QUrl url(const QString &base, const QString &path, const QueryItems &query = {});
    // "coloring_books/<id>".
    static QString bookPath(qint64 bookId);

private:
    HttpHelper() = default;
};
