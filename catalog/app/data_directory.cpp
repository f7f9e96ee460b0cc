/*
 * Makes or finds the directory, opens it and checks owner and mode on the open descriptor, so a
 * later swap of the path cannot change what was checked. Each failure returns descriptor -1 with a
 * message; success hands an open descriptor to the caller.
 */
#include "data_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Call it right after the failed call, before anything else can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

DataDirectory DataDirectory::prepare(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return {-1, QStringLiteral("cannot create %1").arg(parent)};
    // An existing entry is accepted for now; the open and the checks below decide whether it will
    // do.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return {-1, QStringLiteral("cannot create %1: %2").arg(path, systemError())};

    const int descriptor = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOTDIR || errno == ELOOP)
            return {-1, QStringLiteral("%1 is not a directory (a symbolic link is not taken)").arg(path)};
        return {-1, QStringLiteral("cannot open %1: %2").arg(path, systemError())};
    }
    // The message is built before this closes the descriptor, so its errno text is still right.
    const auto refuse = [descriptor](const QString &why) {
        ::close(descriptor);
        return DataDirectory{-1, why};
    };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return refuse(QStringLiteral("cannot read %1: %2").arg(path, systemError()));
    if (status.st_uid != ::geteuid())
        return refuse(QStringLiteral("%1 belongs to another user").arg(path));
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refuse(QStringLiteral("%1 may be written by other users; make it private (chmod 700)").arg(path));
    return {descriptor, {}};
}
