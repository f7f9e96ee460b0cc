/*
 * Checks how command-line arguments and environment variables become a CommandLine result. The
 * in-process cases call the static parse with an argument list, whose first entry is the program
 * name, and a hash standing in for the environment, so the variables of the machine running the
 * tests play no part. The last case starts the built program instead, to see what only a process
 * shows: its output streams and exit codes. A refusal is therefore checked twice, as
 * Outcome::ExitInvalid with a message and as exit code 2 with such a message on standard error.
 */
#include "command_line.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Outcome = CommandLine::Outcome;

// Each slot builds its own input and the class has no fields, so a slot can be run alone or moved
// without affecting the others.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void settingsComeFromOptionsThenEnvironmentThenDefaults()
    {
        // Comparing with a default-constructed AppConfig keeps the test valid when the built-in
        // server address changes.
        const AppConfig defaults;
        const CommandLine plain = CommandLine::parse({"dabwell"}, {});
        QCOMPARE(plain.outcome, Outcome::Run);
        QCOMPARE(plain.config.serverAddress, defaults.serverAddress);
        // With no placeholder given, the address is built from the server address, so it has to
        // follow whichever source supplied the server.
        QCOMPARE(plain.config.effectivePlaceholderUrl(), QUrl(QStringLiteral("https://%1/static/placeholder.png").arg(defaults.serverAddress)));

        const QHash<QString, QString> environment{{"TINTARO_SERVER", "127.0.0.1:9443"}, {"TINTARO_THEME", "dark"}, {"TINTARO_SITE", "example.org"}};
        const CommandLine fromEnvironment = CommandLine::parse({"dabwell"}, environment);
        QCOMPARE(fromEnvironment.config.serverAddress, QStringLiteral("127.0.0.1:9443"));
        QCOMPARE(fromEnvironment.config.siteAddress, QStringLiteral("example.org"));
        QCOMPARE(fromEnvironment.config.themeMode, AppConfig::ThemeMode::Dark);
        QCOMPARE(fromEnvironment.config.effectivePlaceholderUrl(), QUrl("https://127.0.0.1:9443/static/placeholder.png"));

        // The same environment is passed again so that options and variables compete: port 8443
        // must win over 9443, and light over dark. Both spellings, a separate value and one joined
        // with an equals sign, are covered. The certificate has to be a real PEM file, because
        // parse reads it and refuses one without a certificate.
        const CommandLine overridden =
            CommandLine::parse({"dabwell", "--server", "localhost:8443", "--theme=light", "--placeholder", "https://pictures.example/blank.png",
                                "--ca-certificates", TINTARO_TEST_CERT},
                               environment);
        QCOMPARE(overridden.outcome, Outcome::Run);
        QCOMPARE(overridden.config.serverAddress, QStringLiteral("localhost:8443"));
        QCOMPARE(overridden.config.themeMode, AppConfig::ThemeMode::Light);
        QCOMPARE(overridden.config.effectivePlaceholderUrl(), QUrl("https://pictures.example/blank.png"));
        QCOMPARE(overridden.config.caCertificatesFile, QStringLiteral(TINTARO_TEST_CERT));
    }

    // Files named are handed to a program with its own working folder, so they go as absolute paths;
    // file managers may name them as file: addresses.
    void filesNamedBecomeAbsolutePaths()
    {
        // Three forms are mixed: a relative name, resolved against the current folder; an absolute
        // path, whose ".." is folded away; and a file: address, whose %20 becomes a space. "dark"
        // is consumed as the value of --theme and must not turn up among the files. The test
        // creates none of the files, so the Run outcome must not depend on their existence.
        const CommandLine named = CommandLine::parse({"dabwell", "--theme", "dark", "picture.png", "/tmp/../tmp/b.svg",
                                                      "file:///home/u/My%20Pictures/c.png"}, {});
        QCOMPARE(named.outcome, Outcome::Run);
        QCOMPARE(named.files, QStringList({QDir::current().absoluteFilePath(QStringLiteral("picture.png")), QStringLiteral("/tmp/b.svg"),
                                           QStringLiteral("/home/u/My Pictures/c.png")}));
        QVERIFY(CommandLine::parse({"dabwell"}, {}).files.isEmpty());
    }

    // Each row breaks one rule, and its second column is text the message must contain, so that
    // the user learns which setting was at fault.
    void invalidValuesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("server with a path") << QStringList{"--server", "evil.example/api"} << "--server";
        QTest::newRow("server with credentials") << QStringList{"--server", "user@host.example"} << "--server";
        QTest::newRow("server with a scheme") << QStringList{"--server", "https://host.example"} << "--server";
        // 70000 lies above 65535, the highest port number.
        QTest::newRow("port out of range") << QStringList{"--server", "host.example:70000"} << "--server";
        // A colon with nothing after it is an error, not a way of asking for the default port.
        QTest::newRow("empty port") << QStringList{"--server", "host.example:"} << "--server";
        QTest::newRow("empty server") << QStringList{"--server", ""} << "--server";
        QTest::newRow("site with a query") << QStringList{"--site", "site.example?x=1"} << "--site";
        QTest::newRow("placeholder over http") << QStringList{"--placeholder", "http://pictures.example/p.png"} << "--placeholder";
        QTest::newRow("placeholder not an address") << QStringList{"--placeholder", "placeholder.png"} << "--placeholder";
        QTest::newRow("missing certificate file") << QStringList{"--ca-certificates", "/nonexistent/ca.pem"} << "--ca-certificates";
        QTest::newRow("unknown theme") << QStringList{"--theme", "sepia"} << "--theme";
        // The complaint leaves out the dashes, so the check holds however the message writes the
        // option's name.
        QTest::newRow("unknown option") << QStringList{"--colour", "red"} << "colour";
    }

    void invalidValuesAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, complaint);
        // The empty environment leaves the row's arguments as the only possible cause of a
        // refusal.
        const CommandLine result = CommandLine::parse(QStringList{"dabwell"} + arguments, {});
        QCOMPARE(result.outcome, Outcome::ExitInvalid);
        QVERIFY2(result.message.startsWith(QStringLiteral("dabwell: ")), qPrintable(result.message));
        QVERIFY2(result.message.contains(complaint), qPrintable(result.message));
        // The message has to stay on one line and carry no trailing newline; whoever prints it
        // adds the line end.
        QVERIFY(!result.message.contains(QLatin1Char('\n')));
    }

    // Unlike the missing file in the table, this one exists and can be read, so the refusal has to
    // come from looking at its contents.
    void aFileWithoutCertificatesIsRefused()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("empty.pem"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a certificate\n");
        // Closing flushes QFile's buffer; before that, parse could find the file still empty.
        file.close();
        const CommandLine result = CommandLine::parse({"dabwell", "--ca-certificates", path}, {});
        QCOMPARE(result.outcome, Outcome::ExitInvalid);
        QVERIFY(result.message.contains(QStringLiteral("no PEM certificate")));
    }

    // On a terminal without a display, as a user reads the help before ever opening the window.
    void theProgramPrintsHelpAndRefusesBadSettings()
    {
        // Starts from the system environment, not an empty one, so that settings such as library
        // search paths still reach the program.
        QProcessEnvironment withoutDisplay = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run under an offscreen platform would otherwise pass it
        // on and hide that the program needs a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            withoutDisplay.remove(QLatin1String(name));

        QProcess help;
        help.setProcessEnvironment(withoutDisplay);
        help.start(QStringLiteral(DABWELL_PROGRAM), {"--help"});
        QVERIFY(help.waitForFinished());
        // The exit code means something only after a normal exit, so the status is compared first.
        QCOMPARE(help.exitStatus(), QProcess::NormalExit);
        QCOMPARE(help.exitCode(), 0);
        const QString text = QString::fromUtf8(help.readAllStandardOutput());
        for (const char *listed : {"--server", "TINTARO_SERVER", "--site", "TINTARO_SITE", "--placeholder", "TINTARO_PLACEHOLDER", "--ca-certificates",
                                   "TINTARO_CA_CERTIFICATES", "--theme", "TINTARO_THEME", "--version"})
            QVERIFY2(text.contains(QLatin1String(listed)), listed);

        QProcess version;
        version.setProcessEnvironment(withoutDisplay);
        version.start(QStringLiteral(DABWELL_PROGRAM), {"--version"});
        QVERIFY(version.waitForFinished());
        QCOMPARE(version.exitStatus(), QProcess::NormalExit);
        QCOMPARE(version.exitCode(), 0);
        QVERIFY(version.readAllStandardOutput().startsWith("dabwell "));

        QProcess refused;
        refused.setProcessEnvironment(withoutDisplay);
        refused.start(QStringLiteral(DABWELL_PROGRAM), {"--theme", "sepia"});
        QVERIFY(refused.waitForFinished());
        QCOMPARE(refused.exitStatus(), QProcess::NormalExit);
        QCOMPARE(refused.exitCode(), 2);
        // Other lines may appear on standard error, so the expected one is looked for among them
        // instead of comparing the whole output.
        const QStringList lines = QString::fromUtf8(refused.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.contains(QStringLiteral("dabwell: --theme: \"sepia\" is not light, dark or system")));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
