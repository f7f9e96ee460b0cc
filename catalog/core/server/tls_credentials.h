#pragma once

#include <QSslConfiguration>
#include <QString>

// The server's certificate chain and private key, read from PEM files and checked to work
// together, so a server that starts can complete its handshakes.
struct TlsCredentials
{
    QSslConfiguration configuration;
    QString error; // empty when the files were read and match

    // Reads only regular files of at most a megabyte: a device or a pipe given by mistake is
    // refused at once rather than read without end.
    static TlsCredentials fromPemFiles(const QString &certificateFile, const QString &keyFile);
};
