/*
 * Points the application at the in-process test server and builds the JSON bodies that server
 * sends. Constructing a fixture makes the server's address the current configuration and installs
 * the application's page routes; destroying it puts a default configuration back.
 */
#include "catalogue_fixture.h"

#include "app/routes/app_pages.h"
#include "config/app_config.h"
#include "framework/navigator.h"
#include "framework/picture_view.h"

#include <QSslConfiguration>

#include <algorithm>

CatalogueFixture::CatalogueFixture()
{
    AppConfig config;
    config.serverAddress = server.address();
    AppConfig::setCurrent(config);
    Navigator::instance().setRoutes(AppPages::routes());
}

CatalogueFixture::~CatalogueFixture()
{
    AppConfig::setCurrent(AppConfig());
}

void CatalogueFixture::trustTestCertificate()
{
    // This is a copy, so the added certificate takes effect when the copy is set as the default
    // again.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QStringLiteral(TINTARO_TEST_CERT));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

namespace CatalogueJson {

QByteArray picture(qint64 id, const QString &pictureOrigin)
{
    const QByteArray n = QByteArray::number(id);
    const QByteArray preview = pictureOrigin.isEmpty() ? QByteArray() : pictureOrigin.toUtf8() + "/pictures/" + n + ".png";
    return "{\"id\":" + n + ",\"name\":\"Picture " + n + "\",\"image_url\":\"" + preview + "\",\"coloring_url\":\"https://pictures.test/" + n
        + "-line.png\",\"created_at\":\"2024-03-01T10:00:00.000Z\",\"updated_at\":\"2024-03-02T10:00:00.000Z\"}";
}

QByteArray array(const QList<qint64> &ids, const QString &pictureOrigin)
{
    QByteArrayList entries;
    for (qint64 id : ids)
        entries.append(picture(id, pictureOrigin));
    return '[' + entries.join(',') + ']';
}

// Without a page count the pagination object is left out altogether. With 2 and ids 61 and 62, the
// body holds "total_pages":2 followed by the two pictures under the given key.
QByteArray page(std::optional<int> totalPages, const QList<qint64> &ids, const QString &key, const QString &pictureOrigin)
{
    QByteArray body = "{";
    if (totalPages)
        body += "\"pagination\":{\"total_pages\":" + QByteArray::number(*totalPages) + "},";
    return body + '"' + key.toUtf8() + "\":" + array(ids, pictureOrigin) + '}';
}

} // namespace CatalogueJson

bool picturesSettled(const QWidget *root)
{
    const QList<PictureView *> views = root->findChildren<PictureView *>();
    // True as well when there are no picture views at all, so callers must wait for the cells
    // separately.
    return std::none_of(views.cbegin(), views.cend(), [](const PictureView *view) { return view->state() == PictureView::State::Loading; });
}
