#include "tls_credentials.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

namespace {

QByteArray readFile(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    return file.readAll();
}

QSslKey parseKey(const QByteArray &pem)
{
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

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificates
    return {configuration, QString()};
}
