// One program per user data. The real dabwell runs on temporary homes (data, settings, cache), all
// sharing this test's runtime folder as one user's session does: a later start on the same home
// hands over to the running program and ends; programs on other homes run side by side; what a
// killed program leaves is taken over. The receiving side also runs in this process, to see what
// each request comes to.
#include "program_database.h"
#include "single_instance.h"

#include "app/data/own_picture_id.h"
#include "app/modules/own_picture/own_picture_file.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>
#include <QtConcurrent>
#include <QtEndian>

#include <QPainter>

namespace {

// Starting the program in a sanitizer build on a busy machine: generous, and only ever reached
// when something is wrong.
constexpr int slowMs = 120000;

// The trace the program writes when asked to, the way a user would ask for it.
const QString listening = QStringLiteral("tintaro.single-instance: listening at ");
const QString broughtForward = QStringLiteral("tintaro.single-instance: brought the window forward");
const QString noAnswer = QStringLiteral("Tintaro is already running for this user data, but does not answer.\n");

QByteArray framed(const QByteArray &body)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), header.data());
    return header + body;
}

QByteArray framed(const QJsonObject &message)
{
    return framed(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// A whole frame's body read off socket, or nothing when the peer closed before sending one.
std::optional<QByteArray> readFrame(QLocalSocket &socket)
{
    while (socket.bytesAvailable() < 4 || socket.bytesAvailable() < 4 + qFromBigEndian<quint32>(socket.peek(4).constData())) {
        if (!socket.waitForReadyRead(slowMs))
            return std::nullopt;
    }
    socket.skip(4);
    return socket.readAll();
}

// A home of its own, in a temporary folder.
class Home
{
public:
    QString dataDirectory() const { return m_folder.filePath(QStringLiteral("data/tintaro")); }
    QString path() const { return m_folder.path(); }

    // The picture of the painting under way, as the program journals it; 0 when none is.
    qint64 paintedPicture() const
    {
        return ProgramDatabase::queryNumber(QDir(dataDirectory()).filePath(QStringLiteral("databases/draft-image-db")),
                                        "SELECT picture_id FROM DraftSitting WHERE line_art IS NOT NULL", 0);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tintaro.single-instance.info=true"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        // Nobody listens there: these programs never need the catalogue.
        environment.insert(QStringLiteral("TINTARO_SERVER"), QStringLiteral("127.0.0.1:1"));
        return environment;
    }

private:
    QTemporaryDir m_folder;
};

// A dabwell on a home, its error output gathered as it comes; killed if still running at the end.
class Program
{
public:
    explicit Program(const Home &home, const QStringList &arguments = {}, const QString &workingDirectory = {})
    {
        m_process.setProcessEnvironment(home.environment());
        m_process.setWorkingDirectory(workingDirectory);
        m_process.start(QStringLiteral(DABWELL_PROGRAM), arguments);
    }

    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString errors()
    {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }

    // Runs the event loop until the program has written text, or has ended without.
    bool waitForError(const QString &text)
    {
        return QTest::qWaitFor([&] { return errors().contains(text) || m_process.state() == QProcess::NotRunning; }, slowMs)
            && errors().contains(text);
    }

    // The exit code of a program that ends by itself, or -1.
    int finish()
    {
        if (!m_process.waitForFinished(slowMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_errors;
};

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // This process finds the programs' sockets where they make them.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void aLaterStartRaisesTheRunningWindowAndEnds()
    {
        const Home home;
        Program first(home);
        QVERIFY2(first.waitForError(listening), qPrintable(first.errors()));
        QVERIFY(QFile::exists(SingleInstance::lockFileName(home.dataDirectory())));

        for (int later = 1; later <= 2; ++later) {
            Program second(home);
            // A program with a window runs until it is closed: ending by itself, it opened none.
            QCOMPARE(second.finish(), 0);
            QCOMPARE(second.errors(), QString());
            QTRY_COMPARE_WITH_TIMEOUT(first.errors().count(broughtForward), later, slowMs);
        }

        // Help and version take no lock.
        Program version(home, {QStringLiteral("--version")});
        QCOMPARE(version.finish(), 0);
        QVERIFY(version.process().readAllStandardOutput().startsWith("dabwell "));
        QVERIFY(first.isRunning());
        QCOMPARE(first.errors().count(broughtForward), 2);
    }

    void programsOnOtherHomesRunSideBySide()
    {
        const Home one;
        const Home other;
        Program onOne(one);
        Program onOther(other);
        QVERIFY2(onOne.waitForError(listening), qPrintable(onOne.errors()));
        QVERIFY2(onOther.waitForError(listening), qPrintable(onOther.errors()));

        Program later(other);
        QCOMPARE(later.finish(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(onOther.errors().contains(broughtForward), slowMs);
        QVERIFY(!onOne.errors().contains(broughtForward));
        QVERIFY(onOne.isRunning());
        QVERIFY(onOther.isRunning());
    }

    void whatAKilledProgramLeftIsTakenOver()
    {
        const Home home;
        {
            Program killed(home);
            QVERIFY2(killed.waitForError(listening), qPrintable(killed.errors()));
            killed.process().kill();
            QVERIFY(killed.process().waitForFinished(slowMs));
        }
        QVERIFY(QFile::exists(SingleInstance::lockFileName(home.dataDirectory())));
        QVERIFY(QFile::exists(SingleInstance::serverName(home.dataDirectory())));

        Program next(home);
        QVERIFY2(next.waitForError(listening), qPrintable(next.errors()));
        Program later(home);
        QCOMPARE(later.finish(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(next.errors().contains(broughtForward), slowMs);
    }

    void aProgramWhoseLockFileWentAwayKeepsItsData()
    {
        const Home home;
        Program first(home);
        QVERIFY2(first.waitForError(listening), qPrintable(first.errors()));
        QVERIFY(QFile::remove(SingleInstance::lockFileName(home.dataDirectory())));

        Program second(home);
        QCOMPARE(second.finish(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.errors().contains(broughtForward), slowMs);
    }

    // The lock is held by this process, as by a program that is starting or stuck.
    void aHolderThatDoesNotAnswerIsReported_data()
    {
        QTest::addColumn<bool>("listens");
        QTest::newRow("nobody listens") << false;
        QTest::newRow("the listener never answers") << true;
    }

    void aHolderThatDoesNotAnswerIsReported()
    {
        QFETCH(bool, listens);
        const Home home;
        QVERIFY(QDir().mkpath(home.dataDirectory()));
        QLockFile held(SingleInstance::lockFileName(home.dataDirectory()));
        QVERIFY(held.tryLock(0));
        QLocalServer silent;
        if (listens)
            QVERIFY(silent.listen(SingleInstance::serverName(home.dataDirectory())));

        Program second(home);
        QCOMPARE(second.finish(), 1);
        QCOMPARE(second.errors(), noAnswer);
        if (!listens)
            return;

        // What it asked for, as a later version of the running program would read it.
        QVERIFY(silent.waitForNewConnection(slowMs));
        QLocalSocket *connection = silent.nextPendingConnection();
        const std::optional<QByteArray> body = readFrame(*connection);
        QVERIFY(body);
        const QJsonObject request = QJsonDocument::fromJson(*body).object();
        QCOMPARE(request.value(QStringLiteral("version")).toInt(), 1);
        QCOMPARE(request.value(QStringLiteral("command")).toString(), QStringLiteral("raise"));
        QCOMPARE(request.value(QStringLiteral("files")), QJsonValue(QJsonArray()));
    }

    void badRequestsLeaveTheRunningProgramWell()
    {
        const Home home;
        Program first(home);
        QVERIFY2(first.waitForError(listening), qPrintable(first.errors()));
        for (const QByteArray &bad : {QByteArray("GET / HTTP/1.1\r\n\r\n"), framed(QByteArray("{\"version\": 1,"))}) {
            QLocalSocket client;
            client.connectToServer(SingleInstance::serverName(home.dataDirectory()));
            QVERIFY(client.waitForConnected(slowMs));
            client.write(bad);
            QVERIFY(client.waitForDisconnected(slowMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(first.errors().count(QStringLiteral("readRequest - error: ")), 2, slowMs);

        Program later(home);
        QCOMPARE(later.finish(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.errors().contains(broughtForward), slowMs);
        QVERIFY(first.isRunning());
    }

    // A file named when the program starts opens on its paint screen; named to a later start, it
    // opens in the window that runs, the later start ending at once.
    void aPictureNamedOpensInTheRunningWindow()
    {
        const Home home;
        const auto picture = [&home](const QString &name, int boxes) {
            QImage drawing(600, 400, QImage::Format_RGB32);
            drawing.fill(Qt::white);
            QPainter painter(&drawing);
            painter.setPen(QPen(Qt::black, 5));
            for (int box = 0; box < boxes; ++box)
                painter.drawRect(40 + box * 60, 40 + box * 30, 200, 200);
            painter.end();
            const QString path = QDir(home.path()).filePath(name);
            return drawing.save(path) ? path : QString();
        };
        const QString first = picture(QStringLiteral("first.png"), 1);
        const QString second = picture(QStringLiteral("second.png"), 2);
        const auto idOf = [](const QString &path) { return OwnPictureId::of(OwnPictureFile::fromFile(path).fingerprint); };

        Program running(home, {first});
        QVERIFY2(running.waitForError(listening), qPrintable(running.errors()));
        QTRY_COMPARE_WITH_TIMEOUT(home.paintedPicture(), idOf(first), slowMs);

        // Named relative to the later start's own folder.
        Program later(home, {QStringLiteral("second.png")}, home.path());
        QCOMPARE(later.finish(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(home.paintedPicture(), idOf(second), slowMs);
        QVERIFY(running.isRunning());
        QCOMPARE(running.errors().count(broughtForward), 1);
    }

    // No lock, no guard: the program opens anyway, and tells where it fails.
    void aFolderThatTakesNoLockFileStillOpens()
    {
        QTemporaryFile notAFolder;
        QVERIFY(notAFolder.open());
        SingleInstance instance(notAFolder.fileName());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error: SingleInstance .* start - error: cannot make the lock file ")));
        QVERIFY(!instance.start({}));
    }

    void badRequestsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("complaint");
        const QString version = QStringLiteral("version");
        const QString command = QStringLiteral("command");
        const QString raise = QStringLiteral("raise");
        const QString files = QStringLiteral("files");
        QTest::newRow("not JSON") << framed(QByteArray("{\"version\": 1,")) << "is not a JSON object: ";
        QTest::newRow("a list") << framed(QByteArray("[\"raise\"]")) << "is not a JSON object: ";
        QTest::newRow("another version") << framed({{version, 2}, {command, raise}}) << "is not of version 1";
        QTest::newRow("a version in words") << framed({{version, "1"}, {command, raise}}) << "is not of version 1";
        QTest::newRow("no version") << framed({{command, raise}}) << "is not of version 1";
        QTest::newRow("no command") << framed({{version, 1}}) << "command \"\" is unknown";
        QTest::newRow("unknown command") << framed({{version, 1}, {command, "quit"}}) << "command \"quit\" is unknown";
        QTest::newRow("one file, not a list") << framed({{version, 1}, {command, raise}, {files, "a.png"}}) << "files are not a list";
        QTest::newRow("a number among the files") << framed({{version, 1}, {command, raise}, {files, QJsonArray{"a.png", 3}}})
                                                  << "files are not all file names";
        // Dropped as soon as the length is known: the body is never waited for.
        QTest::newRow("one byte too long") << framed(QByteArray(SingleInstance::maxRequestSize + 1, ' ')).left(4)
                                           << "longer than 65536 bytes";
        QTest::newRow("the longest length") << QByteArray(4, '\xff') << "longer than 65536 bytes";
    }

    void badRequestsAreDropped()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, complaint);
        const QTemporaryDir data;
        SingleInstance instance(data.path());
        QVERIFY(!instance.start({}));
        QVERIFY(instance.listen());
        QSignalSpy raises(&instance, &SingleInstance::raiseRequested);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^Error: SingleInstance .* readRequest - error: .*")
                                                + QRegularExpression::escape(complaint)));

        QLocalSocket client;
        QSignalSpy closed(&client, &QLocalSocket::disconnected);
        client.connectToServer(SingleInstance::serverName(data.path()));
        QVERIFY(client.waitForConnected(slowMs));
        client.write(request);
        QVERIFY(closed.wait(slowMs));
        QCOMPARE(client.bytesAvailable(), 0);
        QCOMPARE(raises.count(), 0);

        // The next request is read as if nothing had happened.
        QLocalSocket next;
        next.connectToServer(SingleInstance::serverName(data.path()));
        QVERIFY(next.waitForConnected(slowMs));
        next.write(framed({{QStringLiteral("version"), 1}, {QStringLiteral("command"), QStringLiteral("raise")}}));
        QVERIFY(raises.wait(slowMs));
    }

    void acceptedRequestsAreAnsweredAndCarriedOut_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QStringList>("files");
        const QString version = QStringLiteral("version");
        const QString command = QStringLiteral("command");
        const QString raise = QStringLiteral("raise");
        QTest::newRow("raise only") << QJsonObject{{version, 1}, {command, raise}} << QStringList();
        QTest::newRow("no files") << QJsonObject{{version, 1}, {command, raise}, {QStringLiteral("files"), QJsonArray()}} << QStringList();
        QTest::newRow("files and fields of a later version")
            << QJsonObject{{version, 1}, {command, raise}, {QStringLiteral("files"), QJsonArray{"/pictures/a.png", "b c.png"}}, {QStringLiteral("screen"), 2}}
            << QStringList{"/pictures/a.png", "b c.png"};
    }

    void acceptedRequestsAreAnsweredAndCarriedOut()
    {
        QFETCH(QJsonObject, request);
        QFETCH(QStringList, files);
        const QTemporaryDir data;
        SingleInstance instance(data.path());
        QVERIFY(!instance.start({}));
        QVERIFY(instance.listen());
        QSignalSpy raises(&instance, &SingleInstance::raiseRequested);
        QSignalSpy handed(&instance, &SingleInstance::filesRequested);

        QLocalSocket client;
        client.connectToServer(SingleInstance::serverName(data.path()));
        QVERIFY(client.waitForConnected(slowMs));
        client.write(framed(request));
        QSignalSpy closed(&client, &QLocalSocket::disconnected);
        QVERIFY(closed.wait(slowMs));
        QCOMPARE(raises.count(), 1);
        QCOMPARE(handed.count(), files.isEmpty() ? 0 : 1);
        if (!files.isEmpty())
            QCOMPARE(handed.first().first().toStringList(), files);
        QCOMPARE(client.bytesAvailable(), 4 + qFromBigEndian<quint32>(client.peek(4).constData()));
        client.skip(4);
        const QJsonObject reply = QJsonDocument::fromJson(client.readAll()).object();
        QCOMPARE(reply.value(QStringLiteral("version")).toInt(), 1);
        QCOMPARE(reply.value(QStringLiteral("accepted")).toBool(), true);
    }

    // The whole way from a later start: the files it is given reach the running program.
    void aLaterStartHandsItsFilesOver()
    {
        const QTemporaryDir data;
        SingleInstance running(data.path());
        QVERIFY(!running.start({}));
        QVERIFY(running.listen());
        QSignalSpy handed(&running, &SingleInstance::filesRequested);

        // Its own thread: a later start waits for the answer that this thread's event loop gives.
        const QFuture<std::optional<int>> later = QtConcurrent::run([path = data.path()] {
            SingleInstance instance(path);
            return instance.start({QStringLiteral("flower.png")});
        });
        QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), slowMs);
        QCOMPARE(later.result(), std::optional<int>(0));
        QCOMPARE(handed.count(), 1);
        QCOMPARE(handed.first().first().toStringList(), QStringList{QStringLiteral("flower.png")});
    }

    void theWindowComesForward_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("hidden") << false << Qt::WindowStates() << Qt::WindowStates();
        QTest::newRow("behind another") << true << Qt::WindowStates() << Qt::WindowStates();
        QTest::newRow("minimised") << true << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates();
        QTest::newRow("minimised while maximised") << true << (Qt::WindowMinimized | Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
    }

    void theWindowComesForward()
    {
        QFETCH(bool, shown);
        QFETCH(Qt::WindowStates, before);
        QFETCH(Qt::WindowStates, after);
        QWidget window;
        window.setWindowState(before);
        window.setVisible(shown);
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());

        SingleInstance::bringForward(&window);
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowState() & ~Qt::WindowActive, after);
        QTRY_VERIFY(window.isActiveWindow());
    }

private:
    QTemporaryDir m_runtime;
};

QTEST_MAIN(SingleInstanceTest)

#include "tst_single_instance.moc"
