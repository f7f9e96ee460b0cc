/*
 * Ties the application to a loopback server for the length of one test: the constructor puts the
 * server's address into the current settings before it installs the routes, and the destructor
 * sets default settings again. The JSON builders nest, page() around array() around picture(), so
 * the records have the same fields in each shape. Two helpers deal with pictures, one telling when
 * views have finished loading and one painting the previews.
 */
#include "catalogue_fixture.h"

#include "app/routes/app_pages.h"
#include "config/app_config.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSslConfiguration>

#include <algorithm>

CatalogueFixture::CatalogueFixture()
{
    AppConfig config;
    config.serverAddress = server.address();
    AppConfig::setCurrent(config);
    frame.navigator().setRoutes(AppPages::routes());
}

CatalogueFixture::~CatalogueFixture()
{
    AppConfig::setCurrent(AppConfig());
}

void CatalogueFixture::trustTestCertificate()
{
    // The default is copied, extended and set again, so the authorities it already had stay
    // trusted.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QStringLiteral(TINTARO_TEST_CERT));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

namespace CatalogueJson {

QByteArray picture(qint64 id, const QString &pictureOrigin)
{
    const QByteArray n = QByteArray::number(id);
    // For id 7 the preview address is the origin followed by "/pictures/7.png".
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
    // This is also true when root holds no picture view at all, so a caller has to make sure that
    // the content is there first.
    return std::none_of(views.cbegin(), views.cend(), [](const PictureView *view) { return view->state() == PictureView::State::Loading; });
}

QByteArray previewPng(qint64 id)
{
    // A tint and one bar for each set bit of the id.
    QImage image(120, 150, QImage::Format_RGB32);
    // 37 and 360 share no factor, so tints repeat only after 360 ids and the bars tell such ids
    // apart. Id 5 gets hue 185 and, for bits 0 and 2, bars at x = 20 and 32.
    image.fill(QColor::fromHsv(int(id * 37 % 360), 50, 250));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRoundedRect(QRectF(10, 10, 100, 130), 12, 12);
    for (int bit = 0; bit < 14; ++bit) {
        if (id >> bit & 1)
            painter.drawLine(20 + bit * 6, 40, 20 + bit * 6, 120);
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
