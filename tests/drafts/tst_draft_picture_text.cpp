/*
 * Tests how picture bytes are turned into the text of a JSON array of numbers and back by
 * DraftPictureText, and how ImageHelper turns a list of variants into bytes. Qt's own JSON writer
 * is the reference for encoding, and decoding must give back the original bytes. Integers outside
 * 0 to 255 keep their low 8 bits, while malformed text and elements that are not whole numbers
 * must raise ImageBinaryError. The helpers at the top build the inputs together with the results
 * expected of them.
 */
#include "app/pictures/draft_picture_text.h"
#include "app/pictures/image_helper.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTest>

#include <optional>

namespace {
// Colours vary with x and y, so a shifted or damaged picture shows. Format_ARGB32 is not
// premultiplied by alpha and PNG is lossless, so pixels can be compared exactly after a round
// trip.
QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 255 - x % 256));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// Every byte value at each of the eight places in a 64-bit word.
QByteArray allByteValuesInEveryLane()
{
    QByteArray bytes;
    // Each round starts the 256 values at `shift` and moves the skipped ones to the end. As 256 is
    // a multiple of 8, rounds stay aligned to words: value 9 is in lane 1 in round 0 and in lane 0
    // in round 1.
    for (int shift = 0; shift < 8; ++shift)
        bytes += allByteValues().mid(shift) + allByteValues().left(shift);
    return bytes;
}

// Canonical values taking exactly `units` units of text, commas included (never just one unit).
struct Filler
{
    QString text;
    QByteArray bytes;
};

// An odd count takes one three-unit value first and fills the rest with pairs: 61 gives "10," and
// 29 times "1,", which is 30 bytes. A text that is not empty ends in a comma, so a probe can
// follow directly.
Filler fillerOf(int units)
{
    Filler filler;
    if (units % 2 == 1) {
        filler.text = QStringLiteral("10,");
        filler.bytes = QByteArray(1, '\x0a');
        units -= 3;
    }
    filler.text += QStringLiteral("1,").repeated(units / 2);
    filler.bytes += QByteArray(units / 2, '\x01');
    return filler;
}

// What a standard JSON encoder makes of the bytes.
QString jsonText(const QByteArray &bytes)
{
    QJsonArray values;
    // Plain char may be signed; without the cast to quint8, byte 0xff could become -1 instead of
    // 255.
    for (const char byte : bytes)
        values.append(int(quint8(byte)));
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot it
// is named after, which then runs once per row.
class TestDraftPictureText : public QObject
{
    Q_OBJECT

private slots:
    void encodesAsStandardJson_data();
    void encodesAsStandardJson();
    void picturesSurviveTheRoundTrip();
    void decodesAcrossBlockBoundaries_data();
    void decodesAcrossBlockBoundaries();
    void decodesOtherJsonForms_data();
    void decodesOtherJsonForms();
    void refusesMalformedText_data();
    void refusesMalformedText();
    void imageBinaryKeepsLowBits_data();
    void imageBinaryKeepsLowBits();
    void imageBinaryRefusesNonIntegers_data();
    void imageBinaryRefusesNonIntegers();
};

void TestDraftPictureText::encodesAsStandardJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("zero") << QByteArray(1, '\0');
    QTest::newRow("255") << QByteArray(1, '\xff');
    QTest::newRow("one and two digits") << QByteArray("\x05\x0a\x63", 3);
    QTest::newRow("every byte value") << allByteValues();
    QTest::newRow("every byte value in every lane") << allByteValuesInEveryLane();
    // Digits are counted a word of 8 bytes at a time, in rounds of 127 words, the rest one by one.
    for (const int count : {7, 8, 9, 1016, 1017, 2041})
        QTest::newRow(qPrintable(QStringLiteral("255 x %1").arg(count))) << QByteArray(count, '\xff');
    QTest::newRow("99 and 100 x 2041") << QByteArray("\x63\x64", 2).repeated(2041);
    QTest::newRow("9 and 10 x 2041") << QByteArray("\x09\x0a", 2).repeated(2041);
    // A text of several megabytes, which encode() asks the kernel for before writing it.
    QTest::newRow("255 x 600000") << QByteArray(600000, '\xff');
    QTest::newRow("png") << pngOf(QSize(40, 30));
}

void TestDraftPictureText::encodesAsStandardJson()
{
    QFETCH(QByteArray, bytes);
    const QString text = DraftPictureText::encode(bytes);
    QCOMPARE(text, jsonText(bytes));
    QCOMPARE(DraftPictureText::decode(text), bytes);
}

void TestDraftPictureText::picturesSurviveTheRoundTrip()
{
    const QByteArray png = pngOf(QSize(300, 200));
    const QString text = DraftPictureText::encode(png);
    // These are the eight bytes of the PNG signature in decimal.
    QVERIFY(text.startsWith(QStringLiteral("[137,80,78,71,13,10,26,10,")));
    QVERIFY(!text.contains(u' '));

    const QByteArray decoded = DraftPictureText::decode(text);
    QCOMPARE(decoded, png);
    const QImage image = QImage::fromData(decoded, "PNG");
    QCOMPARE(image.size(), QSize(300, 200));
    // Follows from the pattern in pngOf(): 10 * 7 = 70, 20 * 13 = 260 wraps to 4, 10 ^ 20 = 30 and
    // 255 - 10 = 245.
    QCOMPARE(image.pixel(10, 20), qRgba(70, 4, 30, 245));
}

// The canonical text is read 64 units at a time; a value, a malformed one or the closing bracket
// may sit anywhere across those blocks, or at the very start.
void TestDraftPictureText::decodesAcrossBlockBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");

    // One value to place at the tested offset. Without `bytes`, the whole text around it must be
    // refused.
    struct Probe
    {
        const char *name;
        QString text;
        std::optional<QByteArray> bytes;
    };
    // The low 8 bits of 300 are 300 - 256 = 44 = 0x2c, and those of 1234 are 1234 - 4 * 256 = 210
    // = 0xd2. The wide units would pass as ',' and '1' if their high byte were dropped before the
    // check.
    const Probe probes[] = {
        {"zero", QStringLiteral("0"), QByteArray(1, '\0')},
        {"255", QStringLiteral("255"), QByteArray(1, '\xff')},
        {"300 keeps its low bits", QStringLiteral("300"), QByteArray(1, '\x2c')},
        {"four digits", QStringLiteral("1234"), QByteArray(1, '\xd2')},
        {"leading zero", QStringLiteral("07"), std::nullopt},
        {"empty value", QString(), std::nullopt},
        {"letter", QStringLiteral("x"), std::nullopt},
        {"wide unit whose low byte is a comma", QString(QChar(0x0a2c)), std::nullopt},
        {"wide unit whose low byte is a digit", QString(QChar(0x0a31)), std::nullopt},
    };
    // The probe starts at these units of the array's body; blocks start at 0, 64, 128...
    for (const int offset : {0, 61, 62, 63, 64}) {
        // At 61, "255" fills units 61 to 63 and the next unit opens a new block; at 62 and 63 its
        // digits are split between two blocks.
        const Filler before = fillerOf(offset);
        for (const bool more : {false, true}) {
            // Without more values the closing bracket falls in the block the probe ends in, or
            // alone in the next one; with them both blocks are full.
            const Filler after = more ? Filler {QStringLiteral(",1").repeated(50), QByteArray(50, '\x01')} : Filler {};
            for (const Probe &probe : probes) {
                // In the other combinations an empty probe leaves a leading, trailing or double
                // comma, which must be refused.
                if (offset == 0 && !more && probe.text.isEmpty())
                    continue; // "[]", a valid empty array
                QTest::addRow("%s at %d%s", probe.name, offset, more ? ", more after" : "")
                        << QStringLiteral("[") + before.text + probe.text + after.text + QStringLiteral("]")
                        << probe.bytes.has_value() << before.bytes + probe.bytes.value_or(QByteArray()) + after.bytes;
            }
        }
    }
}

void TestDraftPictureText::decodesAcrossBlockBoundaries()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);
    if (valid)
        QCOMPARE(DraftPictureText::decode(text), bytes);
    else
        QVERIFY_THROWS_EXCEPTION(ImageBinaryError, DraftPictureText::decode(text));
}

void TestDraftPictureText::decodesOtherJsonForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("spaces") << QStringLiteral(" [ 1 , 2,\n3 ] ") << QByteArray("\x01\x02\x03", 3);
    QTest::newRow("above 255") << QStringLiteral("[256,257,511]") << QByteArray("\x00\x01\xff", 3);
    // In two's complement the low 8 bits of -1 are 0xff and those of -256 are 0; -0 is valid JSON.
    QTest::newRow("negative") << QStringLiteral("[-1,-256,-0]") << QByteArray("\xff\x00\x00", 3);
    QTest::newRow("exponent and fraction zero") << QStringLiteral("[1e2,100.0,2.55E2]") << QByteArray("dd\xff", 3);
    QTest::newRow("empty array") << QStringLiteral("[]") << QByteArray();
    QTest::newRow("empty array with spaces") << QStringLiteral("[ ]") << QByteArray();
}

void TestDraftPictureText::decodesOtherJsonForms()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(DraftPictureText::decode(text), bytes);
}

// An incomplete array must be refused rather than give the bytes read so far, or a cut-off picture
// could pass as a whole one.
void TestDraftPictureText::refusesMalformedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("opening bracket only") << QStringLiteral("[");
    QTest::newRow("truncated") << QStringLiteral("[137,80,78,7");
    QTest::newRow("trailing comma") << QStringLiteral("[1,2,]");
    QTest::newRow("leading comma") << QStringLiteral("[,1]");
    QTest::newRow("double comma") << QStringLiteral("[1,,2]");
    QTest::newRow("missing comma") << QStringLiteral("[1 2]");
    QTest::newRow("fraction") << QStringLiteral("[1,2.5]");
    QTest::newRow("string element") << QStringLiteral("[\"1\"]");
    QTest::newRow("boolean element") << QStringLiteral("[true]");
    QTest::newRow("null element") << QStringLiteral("[null]");
    QTest::newRow("nested array") << QStringLiteral("[[1]]");
    QTest::newRow("object") << QStringLiteral("{\"a\":1}");
    QTest::newRow("bare numbers") << QStringLiteral("1,2,3");
    QTest::newRow("text after the array") << QStringLiteral("[1]x");
    // A double holds every integer exactly only up to 2^53, so the low bits of 1e300 would carry
    // no meaning.
    QTest::newRow("too large to be exact") << QStringLiteral("[1e300]");
}

void TestDraftPictureText::refusesMalformedText()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ImageBinaryError, DraftPictureText::decode(text));
}

void TestDraftPictureText::imageBinaryKeepsLowBits_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ints") << QVariantList {137, 80, 0, 255} << QByteArray("\x89P\x00\xff", 4);
    // The shift binds tighter than `|`, so the last value is 2^40 + 7, whose low byte is 7.
    QTest::newRow("wrapped") << QVariantList {256, -1, qint64(1) << 40 | 7} << QByteArray("\x00\xff\x07", 3);
    QTest::newRow("integral doubles") << QVariantList {1.0, 255.0, -2.0} << QByteArray("\x01\xff\xfe", 3);
    QTest::newRow("empty") << QVariantList {} << QByteArray();
}

void TestDraftPictureText::imageBinaryKeepsLowBits()
{
    QFETCH(QVariantList, values);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ImageHelper::getImageBinary(values), bytes);
}

// QVariant::toInt() would accept some of these, turning "12" into 12, true into 1 and null into 0,
// so the type of the value has to be checked as well.
void TestDraftPictureText::imageBinaryRefusesNonIntegers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("fraction") << QVariant(0.5);
    QTest::newRow("not a number") << QVariant(qQNaN());
    QTest::newRow("infinity") << QVariant(qInf());
    QTest::newRow("numeric string") << QVariant(QStringLiteral("12"));
    QTest::newRow("boolean") << QVariant(true);
    QTest::newRow("null") << QVariant();
    QTest::newRow("list") << QVariant(QVariantList {1});
}

void TestDraftPictureText::imageBinaryRefusesNonIntegers()
{
    QFETCH(QVariant, value);
    // The bad value stands between two good ones: it must fail the whole list, not be skipped.
    QVERIFY_THROWS_EXCEPTION(ImageBinaryError, ImageHelper::getImageBinary({1, value, 2}));
}

// QImage needs no GUI application. The class is declared in a .cpp file, so its moc output has to
// be included below.
QTEST_GUILESS_MAIN(TestDraftPictureText)
#include "tst_draft_picture_text.moc"
