#include "app/common/mixin/error_handling_mixin.h"

#include "app/common/util/app_snack_bar_util.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/notice_queue.h"
#include "platform/services.h"

#include <QPromise>

#include <memory>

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
    auto answer = std::make_shared<QPromise<bool>>();
    answer->start();
    const auto settle = [&notices, answer](QFuture<Connectivity::ConnectionType> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            answer->setException(std::current_exception());
            answer->finish();
            return;
        }
        if (done.isCanceled() || done.resultCount() == 0)
            return;
        const bool connected = done.result() != Connectivity::ConnectionType::None;
        if (!connected && !notices.isShowingOrWaiting())
            AppSnackBarUtil::errorSnackBar(notices, translate(QStringLiteral("networkError")));
        answer->addResult(connected);
        answer->finish();
    };
    // An answer at hand settles the check at once; a later one is bound to the notice queue, so a
    // check that ends after its frame has gone, or is cancelled, completes cancelled (its promise
    // goes unfinished).
    if (query.isFinished())
        settle(query);
    else
        whenFinished(&notices, query, settle);
    return answer->future();
}
