#include "app/common/mixin/error_handling_mixin.h"

#include "app/common/util/app_snack_bar_util.h"
#include "framework/notice_queue.h"
#include "framework/translations.h"
#include "platform/services.h"

#include <QPromise>

QFuture<bool> ErrorHandlingMixin::checkNetwork()
{
    QFuture<Connectivity::ConnectionType> query;
    try {
        query = Services::connectivity().checkConnectivity();
    } catch (...) {
        QPromise<Connectivity::ConnectionType> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        query = failed.future();
    }
    // The notice queue lives as long as the application, so the check always completes.
    return query.then(&NoticeQueue::instance(), [](Connectivity::ConnectionType type) {
        if (type != Connectivity::ConnectionType::None)
            return true;
        if (!NoticeQueue::instance().isShowingOrWaiting())
            AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("networkError")));
        return false;
    });
}
