/*
 * Checks how catalogue JSON becomes ColoringImage records and how request URLs are built. Record
 * cases start from one valid object, edited as raw text, then run through JsonDecoder and
 * ColoringImage::fromJson, so number spelling and missing keys reach the real parsing path.
 * Failures are matched on exception type and exact message, which makes the wording and byte
 * offsets part of the tested contract. Decoder cases skip the record layer, and address cases
 * depend on the process-wide AppConfig set just before each URL is built.
 */
#include "app/data/json/json_decoder.h"
#include "app/data/json/json_reader.h"
#include "app/data/models/coloring_model.h"
#include "app/network/http_helper.h"
#include "config/app_config.h"

#include <QTest>

namespace {

// withMember edits this text by plain search, so it must stay compact: no space after a colon, no
// escaped quote inside a value, and no nested object or array. The key order matters too, since
// updated_at being last is what exercises the closing-brace case there.
const QByteArray complete = R"({"id":5,"name":"Cat","image_url":"https://p.test/5.png","coloring_url":"https://p.test/5-line.png","created_at":"2024-03-01T10:00:00.000Z","updated_at":"2024-03-02T10:00:00.000Z"})";

// The complete object with one member's value replaced (or the member dropped when value is empty).
QByteArray withMember(const QByteArray &key, const QByteArray &value)
{
    // The key must exist in the complete object, because a failed search is not handled. For id
    // the match starts at 1 and the value at 6, and the scan stops on the comma at 7; passing 7 as
    // the value then yields {"id":7,"name":... with the rest untouched.
    QByteArray text = complete;
    // Including both quotes and the colon makes the search match a whole key, not part of a longer
    // one or a piece of a value.
    const QByteArray start = '"' + key + "\":";
    const qsizetype from = text.indexOf(start);
    qsizetype to = from + start.size();
    if (text.at(to) == '"')
        to = text.indexOf('"', to + 1) + 1;
    else
        while (text.at(to) != ',' && text.at(to) != '}')
            ++to;
    // Dropping a member must also drop exactly one comma to leave valid JSON. A middle member
    // takes the comma after it; the last one has a brace there instead, so the comma before it
    // goes.
    if (value.isEmpty()) {
        const bool last = text.at(to) == '}';
        return text.left(last ? from - 1 : from) + text.mid(last ? to : to + 1);
    }
    // The value is inserted verbatim, so strings need their own quotes, and a value containing a
    // comma can smuggle in further members, as the unknown-key row does.
    return text.left(from) + start + value + text.mid(to);
}

// Decoder and type errors both pass through to the caller, which the rejection test relies on.
ColoringImage decode(const QByteArray &text)
{
    return ColoringImage::fromJson(JsonDecoder::decode(text).toMap());
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus _data. The column
// names and types declared there must match the QFETCH lines, or the fetch fails at run time.
class TestCatalogueRecords : public QObject
{
    Q_OBJECT

private slots:
    void acceptedRecords_data();
    void acceptedRecords();
    void rejectedRecords_data();
    void rejectedRecords();
    void toJsonRoundTrip();
    void decoderKeepsIntegersApart_data();
    void decoderKeepsIntegersApart();
    void decoderRefusesBrokenText_data();
    void decoderRefusesBrokenText();
    void requestAddresses_data();
    void requestAddresses();
};

void TestCatalogueRecords::acceptedRecords_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("imageUrl");
    QTest::addColumn<QString>("coloringUrl");

    QTest::newRow("complete") << complete << qint64(5) << "https://p.test/5.png" << "https://p.test/5-line.png";
    // The two picture addresses are optional: null or a missing key reads as an empty string. A
    // value of another type is still refused, as the rejected rows show.
    QTest::newRow("null image_url") << withMember("image_url", "null") << qint64(5) << "" << "https://p.test/5-line.png";
    QTest::newRow("no coloring_url") << withMember("coloring_url", {}) << qint64(5) << "https://p.test/5.png" << "";
    // The real key is removed and a camel-case one added, so an empty result proves that only the
    // snake_case key is read.
    QTest::newRow("own field names are not read")
        << withMember("image_url", {}).replace("\"name\"", "\"imageUrl\":\"https://x.test/a.png\",\"name\"") << qint64(5) << ""
        << "https://p.test/5-line.png";
    QTest::newRow("unknown keys ignored") << withMember("id", "7,\"extra\":[1,{\"a\":null}]") << qint64(7) << "https://p.test/5.png"
                                          << "https://p.test/5-line.png";
    QTest::newRow("negative id") << withMember("id", "-12") << qint64(-12) << "https://p.test/5.png" << "https://p.test/5-line.png";
    // This is 2^53 + 1, which a double cannot hold and would round to 9007199254740992. The row
    // fails if the id ever passes through floating point.
    QTest::newRow("id beyond 2^53 exact") << withMember("id", "9007199254740993") << qint64(9007199254740993LL)
                                          << "https://p.test/5.png" << "https://p.test/5-line.png";
    QTest::newRow("largest id") << withMember("id", "9223372036854775807") << std::numeric_limits<qint64>::max()
                                << "https://p.test/5.png" << "https://p.test/5-line.png";
}

void TestCatalogueRecords::acceptedRecords()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, id);
    QFETCH(QString, imageUrl);
    QFETCH(QString, coloringUrl);

    const ColoringImage record = decode(json);
    QCOMPARE(record.id(), id);
    QCOMPARE(record.name(), QStringLiteral("Cat"));
    QCOMPARE(record.imageUrl(), imageUrl);
    QCOMPARE(record.coloringUrl(), coloringUrl);
    QCOMPARE(record.createdAt(), QStringLiteral("2024-03-01T10:00:00.000Z"));
    QCOMPARE(record.updatedAt(), QStringLiteral("2024-03-02T10:00:00.000Z"));
}

void TestCatalogueRecords::rejectedRecords_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");

    // Integers are judged by how they are written, so 5.0 and 5e0 are refused although their value
    // is whole. A number one above the 64-bit maximum gets the same message, as the decoder hands
    // it on as a double.
    QTest::newRow("id as digit string") << withMember("id", "\"5\"") << "type error: \"id\" should be an integer but is a string";
    QTest::newRow("fractional id") << withMember("id", "5.5") << "type error: \"id\" should be an integer but is a non-integer number";
    QTest::newRow("id written 5.0") << withMember("id", "5.0") << "type error: \"id\" should be an integer but is a non-integer number";
    QTest::newRow("id with exponent") << withMember("id", "5e0") << "type error: \"id\" should be an integer but is a non-integer number";
    QTest::newRow("id beyond 64 bits") << withMember("id", "9223372036854775808")
                                       << "type error: \"id\" should be an integer but is a non-integer number";
    QTest::newRow("null id") << withMember("id", "null") << "type error: \"id\" should be an integer but is null";
    QTest::newRow("missing id") << withMember("id", {}) << "type error: \"id\" should be an integer but is missing";
    QTest::newRow("boolean id") << withMember("id", "true") << "type error: \"id\" should be an integer but is a boolean";
    QTest::newRow("null name") << withMember("name", "null") << "type error: \"name\" should be a string but is null";
    QTest::newRow("numeric image_url") << withMember("image_url", "3") << "type error: \"image_url\" should be a string but is an integer";
    QTest::newRow("object coloring_url") << withMember("coloring_url", "{}")
                                         << "type error: \"coloring_url\" should be a string but is an object";
    QTest::newRow("missing created_at") << withMember("created_at", {}) << "type error: \"created_at\" should be a string but is missing";
    QTest::newRow("null updated_at") << withMember("updated_at", "null") << "type error: \"updated_at\" should be a string but is null";
    // The first broken key in field order is the one named.
    QTest::newRow("first broken key") << withMember("name", "1").replace("\"updated_at\":\"2024-03-02T10:00:00.000Z\"", "\"updated_at\":2")
                                      << "type error: \"name\" should be a string but is an integer";
}

void TestCatalogueRecords::rejectedRecords()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    try {
        decode(json);
        // QFAIL covers the case where nothing is thrown. Only TypeError is caught, so these texts
        // must be valid JSON that fails on a field.
        QFAIL("accepted");
    } catch (const TypeError &failure) {
        QCOMPARE(QString::fromStdString(failure.what()), error);
    }
}

void TestCatalogueRecords::toJsonRoundTrip()
{
    // withMember always starts from the complete object, so the second member is removed with
    // replace, trailing comma included to keep the JSON valid.
    const ColoringImage withoutPictures = decode(withMember("image_url", {}).replace("\"coloring_url\":\"https://p.test/5-line.png\",", ""));
    const QVariantMap json = withoutPictures.toJson();
    // QVariantMap returns its keys sorted, hence the alphabetical list. Both picture keys are
    // expected even though the input lacked them.
    QCOMPARE(json.keys(), (QStringList{"coloring_url", "created_at", "id", "image_url", "name", "updated_at"}));
    QCOMPARE(json.value("id").typeId(), int(QMetaType::LongLong));
    // The type is checked as well as the text because an invalid or null variant would also
    // convert to an empty string.
    QCOMPARE(json.value("image_url").typeId(), int(QMetaType::QString));
    QCOMPARE(json.value("image_url").toString(), QString(""));
    QCOMPARE(json.value("coloring_url").typeId(), int(QMetaType::QString));
    QVERIFY(ColoringImage::fromJson(json) == withoutPictures);

    const ColoringImage full = decode(withMember("id", "9007199254740993"));
    QVERIFY(ColoringImage::fromJson(full.toJson()) == full);
    QVERIFY(!(full == withoutPictures));
}

void TestCatalogueRecords::decoderKeepsIntegersApart_data()
{
    QTest::addColumn<QByteArray>("text");
    // The expected value is a QVariant so that a row fixes the type as well as the value: qint64
    // for plain integers, double for anything with a fraction or exponent or outside 64 bits.
    QTest::addColumn<QVariant>("value");

    QTest::newRow("integer") << QByteArray("5") << QVariant(qint64(5));
    QTest::newRow("negative zero") << QByteArray("-0") << QVariant(qint64(0));
    QTest::newRow("fraction") << QByteArray("5.0") << QVariant(5.0);
    QTest::newRow("exponent") << QByteArray("1E2") << QVariant(100.0);
    QTest::newRow("beyond 64 bits") << QByteArray("-9223372036854775809") << QVariant(-9223372036854775809.0);
    // The raw literal leaves the backslashes for the decoder to interpret. The last two escapes
    // are a surrogate pair that must join into the single code point U+1F600.
    QTest::newRow("escapes") << QByteArray(R"("a\"\\\/\n\u00e9\ud83d\ude00")") << QVariant(QStringLiteral("a\"\\/\n\u00e9\U0001F600"));
    QTest::newRow("utf-8") << QByteArray("\"Mới nhất\"") << QVariant(QStringLiteral("Mới nhất"));
    QTest::newRow("nested") << QByteArray(" { \"a\" : [ true , false , null ] } ")
                            << QVariant(QVariantMap{{"a", QVariantList{true, false, QVariant::fromValue(nullptr)}}});
}

void TestCatalogueRecords::decoderKeepsIntegersApart()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariant, value);
    const QVariant decoded = JsonDecoder::decode(text);
    // QVariant compares numbers across types, so qint64 5 equals double 5.0. Without this line a
    // decoder that turned integers into doubles would still pass.
    QCOMPARE(decoded.typeId(), value.typeId());
    QCOMPARE(decoded, value);
}

void TestCatalogueRecords::decoderRefusesBrokenText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray() << "invalid JSON at offset 0: unexpected end";
    // Offsets count bytes from zero. Here 0 is already a complete value, so the error points at
    // the 1 after it; in the cut-off texts the offset equals the length, as with 2 for "1.".
    QTest::newRow("leading zero") << QByteArray("012") << "invalid JSON at offset 1: unexpected text after the value";
    QTest::newRow("bare fraction") << QByteArray("1.") << "invalid JSON at offset 2: bad fraction";
    QTest::newRow("trailing comma") << QByteArray("[1,]") << "invalid JSON at offset 3: unexpected character";
    QTest::newRow("unterminated") << QByteArray("{\"a\":\"b") << "invalid JSON at offset 7: unterminated string";
    QTest::newRow("bad word") << QByteArray("nul") << "invalid JSON at offset 3: unknown word";
    // The first 257 brackets, at offsets 0 to 256, are accepted and the next one is refused.
    QTest::newRow("too deep") << QByteArray(300, '[') << "invalid JSON at offset 257: nested too deeply";
    // Far beyond what a recursive reader survives without its depth bound, sanitizer builds included.
    QTest::newRow("100,000 arrays deep") << QByteArray(100000, '[') + QByteArray(100000, ']') << "invalid JSON at offset 257: nested too deeply";
    // Each opening is 5 bytes long, so 257 of them give 5 * 257 = 1285, the same depth limit as
    // for arrays.
    QTest::newRow("100,000 objects deep") << QByteArray("{\"a\":").repeated(100000) + '1' + QByteArray(100000, '}')
                                          << "invalid JSON at offset 1285: nested too deeply";
    // The number is read to its end before its range is judged, so the offset is 5. 1e400 is well
    // formed but exceeds what a double can hold.
    QTest::newRow("huge number") << QByteArray("1e400") << "invalid JSON at offset 5: number out of range";
}

void TestCatalogueRecords::decoderRefusesBrokenText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    try {
        JsonDecoder::decode(text);
        QFAIL("accepted");
    } catch (const JsonFormatError &failure) {
        QCOMPARE(QString::fromStdString(failure.what()), error);
    }
}

void TestCatalogueRecords::requestAddresses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QueryItems>("query");
    QTest::addColumn<QString>("address");

    QTest::newRow("no query") << "coloring_books" << QueryItems{} << "https://catalogue.test:8443/api/v1/coloring_books";
    QTest::newRow("page") << "coloring_images" << QueryItems{{"page", "1"}} << "https://catalogue.test:8443/api/v1/coloring_images?page=1";
    QTest::newRow("empty q is sent") << "coloring_images/search" << QueryItems{{"page", "2"}, {"q", ""}}
                                     << "https://catalogue.test:8443/api/v1/coloring_images/search?page=2&q=";
    // Unescaped, the & would begin a second page parameter, the # would cut the rest off as a
    // fragment, and many servers would read + as a space.
    QTest::newRow("q delimiters escaped") << "coloring_images/search" << QueryItems{{"page", "1"}, {"q", "a+b&page=9#x"}}
                                          << "https://catalogue.test:8443/api/v1/coloring_images/search?page=1&q=a%2Bb%26page%3D9%23x";
    QTest::newRow("q unicode") << "coloring_images/search" << QueryItems{{"page", "1"}, {"q", "mèo con"}}
                               << "https://catalogue.test:8443/api/v1/coloring_images/search?page=1&q=m%C3%A8o%20con";
    QTest::newRow("book path") << HttpHelper::bookPath(15) << QueryItems{{"page", "1"}}
                               << "https://catalogue.test:8443/api/v1/coloring_books/15?page=1";
}

void TestCatalogueRecords::requestAddresses()
{
    QFETCH(QString, path);
    QFETCH(QueryItems, query);
    QFETCH(QString, address);

    // The address must be made current before commonBase is called, since the expected host and
    // port come from it. The setting outlives the row, so each row sets it again.
    AppConfig config;
    config.serverAddress = QStringLiteral("catalogue.test:8443");
    AppConfig::setCurrent(config);
    // FullyEncoded keeps the percent escapes in the output; the default form would show characters
    // such as è decoded and hide what is sent.
    QCOMPARE(HttpHelper::url(HttpHelper::commonBase(), path, query).toString(QUrl::FullyEncoded), address);
}

// The class with Q_OBJECT lives in this source file, so the generated moc code has to be included
// after it for the slots to be found.
QTEST_MAIN(TestCatalogueRecords)
#include "tst_catalogue_records.moc"
