/*
 * Checks the translation tables and the way from a locale and a key to a text. Each test gets a
 * new Translations object filled with the application's keys and sets the locale on it. The texts
 * are then read through the free function translate, which is not handed the object and still has
 * to answer by its locale.
 */
#include "config/translation/app_translation.h"
#include "framework/core/translations.h"

#include <QTest>

#include <memory>

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QTest calls init before every row of a data-driven test too, so no row sees the locale
        // of the one before.
        m_translations = std::make_unique<Translations>();
        m_translations->setKeys(AppTranslation::keys());
    }

    // Without this, the make_unique in init would build the next object while the old one still
    // lives.
    void cleanup() { m_translations.reset(); }

    void bothTablesHoldTheSameCompleteKeys()
    {
        const TranslationKeys &keys = AppTranslation::keys();
        QCOMPARE(keys.keys().size(), 2);
        const TranslationTable english = keys.value(QStringLiteral("en_US"));
        const TranslationTable vietnamese = keys.value(QStringLiteral("vi_VN"));
        // Adding or removing a key means changing this number.
        QCOMPARE(english.size(), 116);
        // Compared as sets, because equal sizes alone would let a key missing on one side be
        // hidden by a stray one there.
        QCOMPARE(QSet<QString>(english.keyBegin(), english.keyEnd()), QSet<QString>(vietnamese.keyBegin(), vietnamese.keyEnd()));
        for (const TranslationTable &table : {english, vietnamese}) {
            for (auto it = table.begin(); it != table.end(); ++it)
                QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        }
        QVERIFY(english.value(QStringLiteral("aboutDeveloper")).startsWith(QStringLiteral("Develop by")));
        QVERIFY(vietnamese.value(QStringLiteral("aboutDeveloper")).startsWith(QStringLiteral("Phát triển bởi")));
        QVERIFY(english.value(QStringLiteral("aboutContact")).startsWith(QStringLiteral("Contact: ")));
        QVERIFY(vietnamese.value(QStringLiteral("aboutContact")).startsWith(QStringLiteral("Liên hệ: ")));
    }

    void lookupFollowsTheFallbackSteps_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("exact table") << "vi" << "VN" << "book" << QStringLiteral("Sách");
        // There is no en_AU table, so the lookup has to settle for en_US, which shares the
        // language.
        QTest::newRow("same language, other country") << "en" << "AU" << "book" << "Book";
        QTest::newRow("same language, no country") << "vi" << "" << "draft" << QStringLiteral("Bản lưu");
        // Neither fr_FR nor another French table exists, which leaves en_US as the last table to
        // ask.
        QTest::newRow("other language falls back to en_US") << "fr" << "FR" << "book" << "Book";
        QTest::newRow("unknown key comes back unchanged") << "vi" << "VN" << "language_code" << "language_code";
        QTest::newRow("unknown key under fallback") << "fr" << "FR" << "language_code" << "language_code";
        QTest::newRow("Vietnamese about equals its description") << "vi" << "VN" << "aboutDescription" << QStringLiteral("Về chúng tôi");
        QTest::newRow("English about description differs") << "en" << "US" << "aboutDescription" << "About us";
    }

    void lookupFollowsTheFallbackSteps()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The middle part of the locale stays empty in every row; only language and country choose
        // the table.
        m_translations->updateLocale({language, {}, country});
        QCOMPARE(translate(key), expected);
    }

    void withoutALocaleTheKeyIsTheText()
    {
        // Before the first updateLocale not even the en_US fallback applies: the key itself comes
        // back, not the English title.
        QCOMPARE(translate(QStringLiteral("appTitle")), QStringLiteral("appTitle"));
        m_translations->updateLocale({QStringLiteral("en"), {}, QStringLiteral("US")});
        QCOMPARE(translate(QStringLiteral("appTitle")), QStringLiteral("Tintaro"));
    }

    void changingTheLocaleAnnouncesIt()
    {
        int announcements = 0;
        // The lambda holds a reference to a local variable. That ends well because cleanup
        // destroys the sender, and the connection with it, before another test changes a locale.
        connect(m_translations.get(), &Translations::localeChanged, this, [&announcements] { ++announcements; });
        m_translations->updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
        // Checked without running the event loop, so the signal has to come from within
        // updateLocale.
        QCOMPARE(announcements, 1);
        QCOMPARE(translate(QStringLiteral("appTitle")), QStringLiteral("Tintaro - Tranh tô màu"));
    }

private:
    // Null between tests: set by init, released by cleanup.
    std::unique_ptr<Translations> m_translations;
};

// Creates a QCoreApplication only; nothing here needs a display.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
