#pragma once

#include "canned_https_server.h"
#include "frame_fixture.h"

#include <QByteArray>
#include <QList>
#include <QWidget>
#include <QString>

#include <optional>

// The application frame with the real route table, and a content server on loopback HTTPS that
// the application's settings point at. The test certificate is trusted through the default SSL
// configuration, as the host does with its extra authorities.
class CatalogueFixture
{
public:
    CatalogueFixture();
    ~CatalogueFixture();

    // Trusts the test certificate for the whole test program.
    static void trustTestCertificate();

    FrameFixture frame;
    CannedHttpsServer server;
};

// Whether every picture under root has finished loading, one way or the other.
bool picturesSettled(const QWidget *root);

// A 120 x 150 preview of entry id as PNG bytes, different for every id up to 16383, so that no
// cache can take one entry's picture for another's.
QByteArray previewPng(qint64 id);

// Catalogue JSON as the content server writes it. Previews come from pictureOrigin when one is
// given and are left empty otherwise, so views of the records do not reach for other hosts.
namespace CatalogueJson {
QByteArray picture(qint64 id, const QString &pictureOrigin = {});
QByteArray array(const QList<qint64> &ids, const QString &pictureOrigin = {});
// {"pagination":{"total_pages":N},"<key>":[pictures]}; no "pagination" when totalPages is empty.
QByteArray page(std::optional<int> totalPages, const QList<qint64> &ids, const QString &key = QStringLiteral("coloring_images"),
                const QString &pictureOrigin = {});
} // namespace CatalogueJson
