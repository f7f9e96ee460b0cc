/*
 * Puts each kind of notice on the caller's queue with its own icon and colour. Error and
 * information notices go through customSnackBar; success enqueues directly because it alone
 * carries a detail line.
 */
#include "app/common/util/app_snack_bar_util.h"

#include "framework/core/icons.h"
#include "framework/widgets/notice_queue.h"

void AppSnackBarUtil::errorSnackBar(NoticeQueue &notices, const QString &message)
{
    // Colours are written 0xAARRGGBB; the leading FF makes them opaque.
    customSnackBar(notices, message, Icons::closeCircle, QColor::fromRgba(0xFFFF5252));
}

void AppSnackBarUtil::successSnackBar(NoticeQueue &notices, const QString &message, const QString &detail)
{
    notices.enqueue({message, Icons::check, QColor::fromRgba(0xFF4CAF50), detail});
}

void AppSnackBarUtil::customSnackBar(NoticeQueue &notices, const QString &message, char32_t icon, const QColor &background)
{
    notices.enqueue({message, icon, background});
}

void AppSnackBarUtil::infoSnackBar(NoticeQueue &notices, const QString &message)
{
    customSnackBar(notices, message, Icons::informationOutline, QColor::fromRgba(0xFF448AFF));
}
