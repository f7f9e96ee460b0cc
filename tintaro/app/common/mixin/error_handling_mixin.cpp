#include "app/common/mixin/error_handling_mixin.h"

#include "app/common/util/app_snack_bar_util.h"
#include "framework/core/translations.h"
#include "framework/widgets/notice_queue.h"
#include "platform/services.h"

#include <QPromise>

QFuture<bool> ErrorHandlingMixin::checkNetwork(NoticeQueue &notices)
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
    // Bound to the notice queue: a check that ends after its frame has gone completes cancelled.
    return query.then(&notices, [&notices](Connectivity::ConnectionType type) {
        if (type != Connectivity::ConnectionType::None)
            return true;
        if (!notices.isShowingOrWaiting())
            AppSnackBarUtil::errorSnackBar(notices, translate(QStringLiteral("networkError")));
        return false;
    });
}
