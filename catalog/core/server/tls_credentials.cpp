/*
 * Reads a certificate chain and a private key from disk and checks that they fit each other before
 * handing them to Qt. fromPemFiles reads both files, parses them with Qt's classes, then has
 * makeServerTlsContext load the same bytes as a trial; only after that is the configuration
 * filled. The first failure ends the sequence and travels back in the error field beside a
 * default-constructed configuration.
 */
#include "tls_credentials.h"

#include "tls_context.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 largestPemFile = 1024 * 1024;

// The error must be empty on entry, because the later steps take text in it as a failure of this
// read.
QByteArray readFile(const QString &path, QString &error)
{
    // O_NONBLOCK keeps a FIFO from holding the open; it is refused below like any non-file.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    QByteArray bytes;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        error = QStringLiteral("%1 is not a regular file").arg(path);
    else if (status.st_size > largestPemFile)
        error = QStringLiteral("%1 is larger than a PEM file of a certificate or key can be").arg(path);
    // DontCloseHandle leaves the descriptor to the close call below, so it is closed just once.
    QFile file;
    if (error.isEmpty() && file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        // Asking for one byte over the limit, 1048577 in all, exposes a file that grew after the
        // size check.
        bytes = file.read(largestPemFile + 1);
        if (bytes.size() > largestPemFile)
            error = QStringLiteral("%1 is larger than a PEM file of a certificate or key can be").arg(path);
    }
    ::close(descriptor);
    return error.isEmpty() ? bytes : QByteArray();
}

QSslKey parseKey(const QByteArray &pem)
{
    // The QSslKey constructor has to be told the algorithm, so RSA is tried first and EC only when
    // that gives a null key.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
        const QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return {};
}

TlsCredentials failure(const QString &error)
{
    return {QSslConfiguration(), error};
}

} // namespace

TlsCredentials TlsCredentials::fromPemFiles(const QString &certificateFile, const QString &keyFile)
{
    QString error;
    const QByteArray certificatePem = readFile(certificateFile, error);
    if (!error.isEmpty())
        return failure(error);
    const QByteArray keyPem = readFile(keyFile, error);
    if (!error.isEmpty())
        return failure(error);

    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificatePem, QSsl::Pem);
    if (chain.isEmpty())
        return failure(QStringLiteral("no PEM certificate in %1").arg(certificateFile));
    const QSslKey key = parseKey(keyPem);
    if (key.isNull())
        return failure(QStringLiteral("no unencrypted PEM RSA or EC private key in %1").arg(keyFile));
    // The context itself is thrown away; only its success or its error text matters here.
    if (!makeServerTlsContext(certificatePem, keyPem, error))
        return failure(QStringLiteral("%1 and %2: %3").arg(certificateFile, keyFile, error));

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificates
    return {configuration, QString()};
}
