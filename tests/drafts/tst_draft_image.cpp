/*
 * Pins down how DraftImage::fromMap turns a database row, given as a map from column name to
 * value, into a DraftImage, and which rows it refuses. Each test slot runs once per row added by
 * the _data slot of the same name, and QFETCH picks up the columns by name. Columns other than id
 * may be missing or null; a value of the wrong type throws instead of being converted.
 */
#include "app/data/models/draft_image.h"

#include <QTest>

using OptionalText = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalText)

class TestDraftImage : public QObject
{
    Q_OBJECT

private slots:
    void readsRows_data();
    void readsRows();
    void refusesRows_data();
    void refusesRows();
};

void TestDraftImage::readsRows_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<OptionalText>("image");
    QTest::addColumn<OptionalText>("createTime");
    QTest::addColumn<OptionalText>("updateTime");

    // The empty updated_at must stay an empty text: nullopt is kept for NULL.
    QTest::newRow("every column")
        << QVariantMap {{"id", qint64(42)}, {"image", "[1,2]"}, {"created_at", "2024-05-01 14:03:07.512"}, {"updated_at", ""}}
        << qint64(42) << OptionalText("[1,2]") << OptionalText("2024-05-01 14:03:07.512") << OptionalText("");
    QTest::newRow("nulls") << QVariantMap {{"id", 7}, {"image", QVariant()}, {"created_at", QVariant()}, {"updated_at", QVariant()}}
                           << qint64(7) << OptionalText() << OptionalText() << OptionalText();
    // 1 shifted left by 40 is 1099511627776, which an id cut to 32 bits would lose; the absent
    // columns must read like nulls.
    QTest::newRow("id only") << QVariantMap {{"id", qint64(1) << 40}} << (qint64(1) << 40) << OptionalText() << OptionalText()
                             << OptionalText();
    QTest::newRow("negative id") << QVariantMap {{"id", -3}} << qint64(-3) << OptionalText() << OptionalText() << OptionalText();
}

void TestDraftImage::readsRows()
{
    QFETCH(QVariantMap, row);
    QFETCH(qint64, id);
    QFETCH(OptionalText, image);
    QFETCH(OptionalText, createTime);
    QFETCH(OptionalText, updateTime);

    QCOMPARE(DraftImage::fromMap(row), (DraftImage {id, image, createTime, updateTime}));
}

void TestDraftImage::refusesRows_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::newRow("no id") << QVariantMap {{"image", "[1]"}};
    QTest::newRow("null id") << QVariantMap {{"id", QVariant()}};
    // QVariant could convert this text to 42, so the refusal has to come from a check of the
    // stored type.
    QTest::newRow("text id") << QVariantMap {{"id", "42"}};
    QTest::newRow("fractional id") << QVariantMap {{"id", 4.5}};
    QTest::newRow("blob image") << QVariantMap {{"id", 1}, {"image", QByteArray("[1]")}};
    QTest::newRow("number as time") << QVariantMap {{"id", 1}, {"created_at", 12}};
}

void TestDraftImage::refusesRows()
{
    QFETCH(QVariantMap, row);
    QVERIFY_THROWS_EXCEPTION(DraftImageRowError, DraftImage::fromMap(row));
}

QTEST_GUILESS_MAIN(TestDraftImage)
#include "tst_draft_image.moc"
