#pragma once

#include <QDeadlineTimer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;
class QWidget;

// One program per user data. The first program started on a data folder holds a lock file in it
// and listens on a local socket; a later start on the same folder hands its request (show the
// window, open files) to that program and ends, so no two windows ever work on one set of drafts.
// Programs on other data folders (other homes) do not meet.
//
// A request is four bytes of length, big-endian, then that many bytes of a JSON object in UTF-8:
// {"version": 1, "command": "raise", "files": [...]}. Unknown fields are ignored. The receiver
// answers an accepted request with {"version": 1, "accepted": true} in the same framing.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The longest request body a program reads; a longer one is dropped unread.
    static constexpr int maxRequestSize = 64 * 1024;

    // Makes dataDirectory when it is missing, since the lock file lives there.
    explicit SingleInstance(const QString &dataDirectory = standardDataDirectory(), QObject *parent = nullptr);

    // The application's data folder of the user, the one the drafts live in.
    static QString standardDataDirectory();
    // Where the program holding dataDirectory listens: a socket in the user's runtime folder, named
    // after a hash of the folder's canonical path.
    static QString serverName(const QString &dataDirectory);
    // The lock file the program holding dataDirectory keeps in it.
    static QString lockFileName(const QString &dataDirectory);

    // Takes the data folder for this program, or hands files to the program holding it. Gives the
    // exit status when this program ends here (0 once handed over; 1, printed, when the holder
    // has not answered within a few seconds), nothing when it goes on to open its window. Needs
    // no window system.
    std::optional<int> start(const QStringList &files);
    // Answers later starts from now on, with the event loop of the application object that exists
    // now. False, logged, when the socket cannot be had.
    bool listen();

    // Shows window in front of the others: visible, no longer minimised, raised and active.
    static void bringForward(QWidget *window);

signals:
    // A later start asks for the window.
    void raiseRequested();
    // A later start was given these files to open, right after raiseRequested.
    void filesRequested(const QStringList &files);

private:
    bool handOver(const QStringList &files, const QDeadlineTimer &deadline) const;
    void acceptConnections();
    void readRequest(QLocalSocket *connection);
    void drop(QLocalSocket *connection, const QString &why);

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
