#pragma once

#include <QColor>
#include <QString>

// The three kinds of notice: error, success and a custom one with the caller's icon and colour.
// Messages come translated already.
class AppSnackBarUtil
{
public:
    static void errorSnackBar(const QString &message);
    // detail: a second, smaller line, such as where a saved file went.
    static void successSnackBar(const QString &message, const QString &detail = {});
    static void customSnackBar(const QString &message, char32_t icon, const QColor &background);

    // The information notice: outlined information mark on blue accent.
    static void infoSnackBar(const QString &message);
};
