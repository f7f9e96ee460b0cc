#pragma once

#include <QString>
#include <QUrl>

// The settings the application runs with. Built-in defaults; the host program may override each one
// from its command line or environment before it starts the application.
struct AppConfig
{
    enum class ThemeMode { System, Light, Dark };

    // Host and optional port of the content server; the scheme is always https.
    QString serverAddress = QStringLiteral("api.tintaro.app");
    // Host of the product's web site (privacy page, legal line).
    QString siteAddress = QStringLiteral("tintaro.app");
    // The paint screen's background picture; empty means the content server's own placeholder.
    QUrl placeholderUrl;
    // A PEM file of extra certificate authorities to trust, e.g. for a local content server.
    QString caCertificatesFile;
    ThemeMode themeMode = ThemeMode::System;

    QUrl effectivePlaceholderUrl() const;

    static const AppConfig &current();
    static void setCurrent(const AppConfig &config);
};
