#pragma once

#include <QSslConfiguration>
#include <QString>

// The server's certificate chain and private key, read from PEM files.
struct TlsCredentials
{
    QSslConfiguration configuration;
    QString error; // empty when the files were read

    static TlsCredentials fromPemFiles(const QString &certificateFile, const QString &keyFile);
};
