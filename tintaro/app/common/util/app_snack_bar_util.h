#pragma once

#include <QColor>
#include <QString>

class NoticeQueue;

// The three kinds of notice: error, success and a custom one with the caller's icon and colour.
// Messages come translated already.
class AppSnackBarUtil
{
public:
    static void errorSnackBar(NoticeQueue &notices, const QString &message);
    // detail: a second, smaller line, such as where a saved file went.
    static void successSnackBar(NoticeQueue &notices, const QString &message, const QString &detail = {});
    static void customSnackBar(NoticeQueue &notices, const QString &message, char32_t icon, const QColor &background);

    // The information notice: outlined information mark on blue accent.
    static void infoSnackBar(NoticeQueue &notices, const QString &message);
};
