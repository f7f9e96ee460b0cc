/*
 * Checks the text that TimeText makes of a point in time: local date and time with three fraction
 * digits, or six when there are microseconds beyond the whole milliseconds. A table of fixed times
 * covers format, and now is held against clock readings taken around it.
 */
#include "app/data/time_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

class TestTimeText : public QObject
{
    Q_OBJECT

private slots:
    void formatsLocalTime_data();
    void formatsLocalTime();
    void nowHasTheFormat();
};

void TestTimeText::formatsLocalTime_data()
{
    QTest::addColumn<QDateTime>("localTime");
    // A column of its own, because QDateTime keeps nothing finer than milliseconds.
    QTest::addColumn<int>("microseconds");
    QTest::addColumn<QString>("text");

    const auto local = [](int year, int month, int day, int hour, int minute, int second, int ms) {
        // Built as local time, so the expected texts do not depend on the time zone of the
        // machine.
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
    };
    QTest::newRow("zero microseconds") << local(2024, 5, 1, 14, 3, 7, 512) << 0 << QStringLiteral("2024-05-01 14:03:07.512");
    QTest::newRow("with microseconds") << local(2024, 5, 1, 14, 3, 7, 512) << 345 << QStringLiteral("2024-05-01 14:03:07.512345");
    QTest::newRow("padded fields") << local(2003, 1, 2, 3, 4, 5, 6) << 7 << QStringLiteral("2003-01-02 03:04:05.006007");
    QTest::newRow("whole second") << local(2025, 12, 31, 23, 59, 59, 0) << 0 << QStringLiteral("2025-12-31 23:59:59.000");
    QTest::newRow("microseconds only") << local(2025, 12, 31, 0, 0, 0, 0) << 1 << QStringLiteral("2025-12-31 00:00:00.000001");
    QTest::newRow("last microsecond of a day") << local(2023, 6, 30, 23, 59, 59, 999) << 999 << QStringLiteral("2023-06-30 23:59:59.999999");
    // The count since 1970 is negative here, so the fraction has to be taken by rounding down:
    // cutting toward zero would give second 41 and a negative fraction instead of 40.250125.
    QTest::newRow("before 1970") << local(1969, 7, 20, 20, 17, 40, 250) << 125 << QStringLiteral("1969-07-20 20:17:40.250125");
}

void TestTimeText::formatsLocalTime()
{
    QFETCH(QDateTime, localTime);
    QFETCH(int, microseconds);
    QFETCH(QString, text);

    const std::chrono::system_clock::time_point time {std::chrono::milliseconds(localTime.toMSecsSinceEpoch())
                                                      + std::chrono::microseconds(microseconds)};
    QCOMPARE(TimeText::format(time), text);
}

void TestTimeText::nowHasTheFormat()
{
    // The optional group takes three more digits or none, so four or five fraction digits do not
    // match.
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?$)"));
    // All fields are zero-padded and run from year to millisecond, so comparing the texts compares
    // the times. The first 23 characters of the result end with the milliseconds, which drops any
    // microseconds before the comparison.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const QString text = TimeText::now();
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
    // Local time, not UTC: it lies between two local readings taken around it.
    QVERIFY2(before <= text.left(23) && text.left(23) <= after, qPrintable(before + u' ' + text + u' ' + after));
}

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_time_text.moc"
