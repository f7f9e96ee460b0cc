/*
 * Exercises the settings, about and language screens by clicking and pressing keys, then reads
 * back routes, texts, stored values and pixels. init() builds a fresh FrameFixture with the
 * application's routes for each test row and cleanup() destroys it, so m_frame carries nothing
 * from one row to the next. open() brings up a route and returns its view, and openAbout()
 * continues from the settings screen to the dialog. Services, stored entries, theme and locale are
 * set before the screen under test is opened. Outcomes that may need the event loop are waited
 * for; the others are compared at once.
 */
#include "frame_fixture.h"
#include "log_watch.h"

#include "app/modules/language/views/language_row.h"
#include "app/modules/language/views/language_view.h"
#include "app/modules/setting/views/about_dialog.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/setting/views/setting_view.h"
#include "app/preferences/shared_preference.h"
#include "app/routes/app_pages.h"
#include "config/theme/app_theme.h"
#include "framework/core/app_icon.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"

#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

class SettingsScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        m_frame->navigator().setRoutes(AppPages::routes());
    }

    // Qt Test calls this after a failed row too, so a dialog left open by an early return goes
    // away with its frame.
    void cleanup() { m_frame.reset(); }

    void aRefusedPrivacyPageIsOnlyLogged()
    {
        SettingView &settings = open<SettingView>(QStringLiteral("/setting"));
        QCOMPARE(settings.privacyTile()->title(), QStringLiteral("Privacy"));
        const QString failure = QStringLiteral("Unhandled error: Could not launch https://tintaro.app/privacy-policy");
        // Has to be registered before the click. Qt Test then keeps the expected message out of
        // the output, and fails the test if it never arrives.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(failure));
        LogWatch log;
        QTest::mouseClick(settings.privacyTile(), Qt::LeftButton);
        QTRY_VERIFY(log.contains(failure));
        QCOMPARE(m_frame->urlOpener->asked, QList<QUrl>({QUrl("https://tintaro.app/privacy-policy")}));
        // Checked only once the message has been logged, when the refusal has been handled: no
        // notice may be showing or queued, and the route must be unchanged.
        QVERIFY(!m_frame->notices().isShowingOrWaiting());
        QCOMPARE(m_frame->navigator().currentRoute(), QStringLiteral("/setting"));
    }

    void anAcceptedPrivacyPageLogsNothing()
    {
        // Replacing the pointer changes only the fixture's member, so the services are registered
        // again, and both happen before the screen opens.
        m_frame->urlOpener = std::make_shared<FakeUrlOpener>(true);
        m_frame->registerServices();
        SettingView &settings = open<SettingView>(QStringLiteral("/setting"));
        // Called directly instead of through the tile because the returned future is what gets
        // checked.
        QFuture<void> opened = settings.openUrl();
        QTRY_VERIFY(opened.isFinished());
        // A Qt future that carries an exception also counts as cancelled, so this rules out an
        // error as well as a cancellation.
        QVERIFY(!opened.isCanceled());
        QCOMPARE(m_frame->urlOpener->asked.size(), 1);
    }

    void theAboutBoxShowsVersionYearAndCredits()
    {
        SettingView &settings = open<SettingView>(QStringLiteral("/setting"));
        QTest::mouseClick(settings.aboutTile(), Qt::LeftButton);
        QTRY_VERIFY(m_frame->navigator().isDialogOpen());
        DialogFrame *frame = m_frame->shell().findChild<DialogFrame *>();
        // The cast gives null for any other content, and the check after it stops the test before
        // the pointer is used.
        auto *about = qobject_cast<AboutDialog *>(frame->content());
        QVERIFY(about);
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("version"))->text(), QStringLiteral("1.2.3"));
        // The year is taken from the clock when the test runs, so the expectation does not age.
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("legal"))->text(), QStringLiteral("© %1 tintaro.app").arg(QDate::currentDate().year()));
        // These labels are not looked up by object name, so all texts are gathered and searched;
        // their order does not matter.
        QStringList texts;
        for (QLabel *label : about->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(translate(QStringLiteral("aboutContent"))));
        QVERIFY(texts.contains(QStringLiteral("Develop by the Tintaro team at tintaro.app")));
        QVERIFY(texts.contains(QStringLiteral("Contact: hello@tintaro.app")));

        QPushButton *close = nullptr;
        for (QPushButton *button : about->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Close"))
                close = button;
        }
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!m_frame->navigator().isDialogOpen());
        QCOMPARE(m_frame->navigator().currentRoute(), QStringLiteral("/setting"));
    }

    void theAboutBoxShowsTheApplicationIcon()
    {
        AboutDialog *about = openAbout();
        QVERIFY(about);
        const QLabel *logo = about->findChild<QLabel *>(QStringLiteral("logo"));
        const QImage shown = logo->pixmap().toImage();
        QVERIFY(!shown.isNull());
        // Both sides must be rendered for the same device pixel ratio, or the sizes would differ:
        // at ratio 2 a 64 by 64 icon may hold 128 by 128 pixels.
        QCOMPARE(shown, AppIcon::icon().pixmap(QSize(64, 64), about->devicePixelRatioF()).toImage());
    }

    // The card is white in both themes: its texts must be dark in both, the dark theme's light
    // text colour included.
    void theAboutBoxTextsAreDarkOnItsWhiteCard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light theme") << false;
        QTest::newRow("dark theme") << true;
    }

    void theAboutBoxTextsAreDarkOnItsWhiteCard()
    {
        QFETCH(bool, dark);
        AppTheme::apply(dark ? AppTheme::darkTheme1() : AppTheme::lightTheme1());
        // The theme is applied through static calls and so outlives m_frame. The guard restores
        // the light one even when a failed check returns early; otherwise later tests would run in
        // the dark theme.
        const auto lightAgain = qScopeGuard([] { AppTheme::apply(AppTheme::lightTheme1()); });
        AboutDialog *about = openAbout();
        QVERIFY(about);
        // Read off the window as it is shown, where the theme's style sheet has polished the labels.
        QWidget &window = m_frame->shell();
        const QImage screen = window.grab().toImage();
        const QList<QLabel *> texts = about->findChildren<QLabel *>();
        int checked = 0;
        for (QLabel *label : texts) {
            // Hidden labels and labels without text, such as one holding only a picture, have no
            // letters to measure.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QImage shown = screen.copy(QRect(label->mapTo(&window, QPoint()), label->size()));
            // Starts at white and drops to the darkest pixel found. The minimum is used because
            // most of a label is card and the edges of letters are blended: letters of grey 40
            // pass the limit of 96, while letters of grey 200 on white leave the minimum near 200
            // and fail.
            int darkest = 255;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x)
                    darkest = qMin(darkest, qGray(shown.pixel(x, y)));
            }
            QVERIFY2(darkest < 96, qPrintable(QStringLiteral("\"%1\": darkest grey %2").arg(label->text().left(30)).arg(darkest)));
            ++checked;
        }
        // Without this the test would pass when the loop had skipped all the labels.
        QVERIFY(checked >= 3);
    }

    void theAboutBoxButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("aboutButtons");
        QTest::addColumn<QStringList>("licenceButtons");
        // The lists are compared in order, so they must follow the order in which
        // visibleButtonTexts() meets the buttons.
        QTest::newRow("en") << "en" << "US" << QStringList({"View licenses", "Close"}) << QStringList({"Back", "Close"});
        QTest::newRow("vi") << "vi" << "VN" << QStringList({"Xem giấy phép", "Đóng"}) << QStringList({"Quay lại", "Đóng"});
    }

    void theAboutBoxButtonsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QStringList, aboutButtons);
        QFETCH(QStringList, licenceButtons);
        // Done before the dialog opens, so its buttons are created under the chosen language.
        m_frame->translations().updateLocale({language, {}, country});
        AboutDialog *about = openAbout();
        QVERIFY(about);
        QCOMPARE(visibleButtonTexts(*about), aboutButtons);
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewLicences")), Qt::LeftButton);
        QVERIFY(about->showsLicences());
        QCOMPARE(visibleButtonTexts(*about), licenceButtons);
    }

    void theLicencesPageShowsEachComponentsLicenceText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("passages");
        // qVersion() names the Qt library loaded at run time, so this row needs no edit when Qt is
        // updated.
        QTest::newRow("Qt") << 0 << QStringLiteral("Qt %1").arg(qVersion())
                            << QStringList({"GNU LESSER GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007", "GNU GENERAL PUBLIC LICENSE"});
        QTest::newRow("SQLite") << 1 << "SQLite" << QStringList({"public domain", "May you do good and not evil."});
        QTest::newRow("icon font") << 2 << "Material Design Icons"
                                   << QStringList({"Austin Andrews", "SIL OPEN FONT LICENSE Version 1.1", "Attribution 4.0 International"});
    }

    void theLicencesPageShowsEachComponentsLicenceText()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QStringList, passages);
        AboutDialog *about = openAbout();
        QVERIFY(about);
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewLicences")), Qt::LeftButton);
        QListWidget *list = about->componentList();
        // Tied to the data rows 0 to 2: adding a component means changing this count and adding a
        // row.
        QCOMPARE(list->count(), 3);
        // Nothing here sets the focus, so the page itself must hand it to the list for the
        // keyboard to work straight away.
        QTRY_VERIFY(list->hasFocus());
        // The keyboard walks the list; the text follows the row.
        for (int step = 0; step < row; ++step)
            QTest::keyClick(list, Qt::Key_Down);
        // Row 2 is reached with two presses. For row 0 no key is pressed, so the first entry must
        // already be current when the page appears.
        QCOMPARE(list->currentRow(), row);
        // Including the separator makes the whole name match, not just the beginning of a longer
        // one.
        QVERIFY2(list->currentItem()->text().startsWith(name + QStringLiteral(" — ")), qPrintable(list->currentItem()->text()));
        const QString text = about->licenceText()->toPlainText();
        for (const QString &passage : passages)
            QVERIFY2(text.contains(passage), qPrintable(passage));
    }

    void theLicencesPageGoesBackAndCloses()
    {
        AboutDialog *about = openAbout();
        QVERIFY(about);
        // Measured before the first switch, as the height that going back must restore exactly.
        const int aboutHeight = about->height();
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewLicences")), Qt::LeftButton);
        // The licences take the window's height, more than the credits need.
        QTRY_VERIFY(about->height() > aboutHeight);
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("backToAbout")), Qt::LeftButton);
        QVERIFY(!about->showsLicences());
        QTRY_COMPARE(about->height(), aboutHeight);
        // Returns to the licences so that the dialog is closed from that page, not from the
        // credits.
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewLicences")), Qt::LeftButton);
        QPushButton *close = nullptr;
        for (QPushButton *button : about->findChildren<QPushButton *>()) {
            // Visibility matters here because the dialog may hold a Close button for each page,
            // and only the one on the page being shown can be clicked by a user.
            if (button->isVisible() && button->text() == QLatin1String("Close"))
                close = button;
        }
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!m_frame->navigator().isDialogOpen());
        QCOMPARE(m_frame->navigator().currentRoute(), QStringLiteral("/setting"));
    }

    void theStoredLanguageIsMarked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << "en" << false << true;
        QTest::newRow("vi") << "vi" << true << false;
        QTest::newRow("nothing") << "" << false << false;
    }

    void theStoredLanguageIsMarked()
    {
        QFETCH(QString, stored);
        QFETCH(bool, vietnamese);
        QFETCH(bool, english);
        QHash<QString, QString> entries;
        // An empty value stands for no entry at all: the key is left out, and then neither row may
        // be marked.
        if (!stored.isEmpty())
            entries.insert(QStringLiteral("language_code"), stored);
        QVERIFY(m_frame->prepareStore(entries));
        LanguageView &language = open<LanguageView>(QStringLiteral("/language"));
        QCOMPARE(language.vietnameseRow()->isMarked(), vietnamese);
        QCOMPARE(language.englishRow()->isMarked(), english);
    }

    void choosingALanguageAppliesStoresAndCloses()
    {
        QVERIFY(m_frame->prepareStore({}));
        // Opened first so that there is a page beneath the language screen to return to.
        open<SettingView>(QStringLiteral("/setting"));
        LanguageView &language = open<LanguageView>(QStringLiteral("/language"));
        QTest::mouseClick(language.vietnameseRow(), Qt::LeftButton);
        // Locale and preference have both changed already while the write is still pending; only
        // the closing of the screen waits for it.
        QCOMPARE(m_frame->translations().currentLocale()->name(), QStringLiteral("vi_VN"));
        QCOMPARE(SharedPreference::getString(QStringLiteral("language_code")), QStringLiteral("vi"));
        QCOMPARE(m_frame->navigator().currentRoute(), QStringLiteral("/language")); // waits for the store
        // Completes the oldest pending write as successful. The fake store takes the value into
        // stored() at this moment and not before.
        m_frame->preferences->releaseWrite(true);
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
        QCOMPARE(m_frame->preferences->stored().value(QStringLiteral("language_code")), QStringLiteral("vi"));
        auto *settings = qobject_cast<SettingView *>(m_frame->navigator().currentPage());
        // The settings page opened before the choice must now show its title in the new language.
        QCOMPARE(settings->privacyTile()->title(), QStringLiteral("Quyền riêng tư"));
    }

    void aChoiceBeforeTheStoreIsReadyStillAppliesAndCloses()
    {
        // Starts a load that the fake store keeps pending, since releaseLoad() is not called in
        // this test.
        SharedPreference::init(); // never released
        open<SettingView>(QStringLiteral("/setting"));
        LanguageView &language = open<LanguageView>(QStringLiteral("/language"));
        QTest::mouseClick(language.englishRow(), Qt::LeftButton);
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
        QCOMPARE(m_frame->translations().currentLocale()->name(), QStringLiteral("en_US"));
        // No write was released here, so zero means that none was requested: the choice changed
        // the locale without reaching the store.
        QCOMPARE(m_frame->preferences->pendingWrites(), 0);
    }

private:
    // The about box opened from the settings screen, or null when it does not open.
    AboutDialog *openAbout()
    {
        SettingView &settings = open<SettingView>(QStringLiteral("/setting"));
        QTest::mouseClick(settings.aboutTile(), Qt::LeftButton);
        // Returns null after the timeout instead of using a check macro, because such a macro
        // would only leave this helper. Callers verify the pointer themselves.
        if (!QTest::qWaitFor([this] { return m_frame->navigator().isDialogOpen(); }))
            return nullptr;
        return qobject_cast<AboutDialog *>(m_frame->shell().findChild<DialogFrame *>()->content());
    }

    static QStringList visibleButtonTexts(const QWidget &dialog)
    {
        QStringList texts;
        for (const QPushButton *button : dialog.findChildren<QPushButton *>()) {
            // isVisible() is also false when a parent is hidden, so buttons on the page not being
            // shown drop out.
            if (button->isVisible())
                texts << button->text();
        }
        return texts;
    }

    template<class View>
    View &open(const QString &route)
    {
        return m_frame->openRoute<View>(route);
    }

    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(SettingsScreensTest)
#include "tst_settings_screens.moc"
