#include "app/common/util/app_snack_bar_util.h"

#include "framework/icons.h"
#include "framework/notice_queue.h"

void AppSnackBarUtil::errorSnackBar(const QString &message)
{
    customSnackBar(message, Icons::closeCircle, QColor::fromRgba(0xFFFF5252));
}

void AppSnackBarUtil::successSnackBar(const QString &message, const QString &detail)
{
    NoticeQueue::instance().enqueue({message, Icons::check, QColor::fromRgba(0xFF4CAF50), detail});
}

void AppSnackBarUtil::customSnackBar(const QString &message, char32_t icon, const QColor &background)
{
    NoticeQueue::instance().enqueue({message, icon, background});
}

void AppSnackBarUtil::infoSnackBar(const QString &message)
{
    customSnackBar(message, Icons::informationOutline, QColor::fromRgba(0xFF448AFF));
}
