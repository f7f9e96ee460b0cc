/*
 * Chains two asynchronous steps, the connectivity check and the GET, and ends them in a call of
 * done. Inside each step resultOf turns a finished future into either a value or an exception, so
 * a failed check, a throwing target, a bad status, unreadable JSON and a throwing accept share one
 * route: the catch block, then fail, which logs and reports Failed. The second step is started
 * from the handler of the first, so no request is sent before the check has succeeded and target
 * has given an address.
 */
#include "app/common/controllers/catalogue_fetch.h"

#include "app/common/mixin/error_handling_mixin.h"
#include "app/data/json/json_decoder.h"
#include "app/data/json/json_reader.h"
#include "app/network/http_client.h"
#include "framework/core/controller.h"
#include "framework/core/log.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"

#include <exception>
#include <stdexcept>

namespace {

// The failure of a delivered answer whose status is not 200; its text is the status alone.
class StatusFailure : public std::runtime_error
{
public:
    explicit StatusFailure(int status) : std::runtime_error(std::to_string(status)) {}
};

QString describe(const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind an exception_ptr becomes visible; anything not derived
    // from std::exception has no text to read.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

template<class T>
T resultOf(QFuture<T> future)
{
    if (future.isCanceled() && future.resultCount() == 0) {
        // A failed future counts as cancelled too: waitForFinished rethrows its failure.
        future.waitForFinished();
        // Reached when the future was cancelled without an exception; result() would have no value
        // to return.
        throw std::runtime_error("cancelled");
    }
    return future.result();
}

} // namespace

void CatalogueFetch::run(Controller *owner, HttpClient *client, const QString &logText, Target target, Accept accept, Done done)
{
    // Captures copies, since the handlers run after run() may have returned.
    auto fail = [owner, logText, done](const std::exception_ptr &failure) {
        // Failure texts may quote the server (a reason phrase, an address).
        Log::error(owner, logText + Log::excerpt(describe(failure), 400));
        done(Outcome::Failed);
    };

    whenFinished(owner, ErrorHandlingMixin::checkNetwork(owner->frame().notices()), [=](const QFuture<bool> &check) {
        std::optional<QUrl> url;
        try {
            if (!resultOf(check))
                return done(Outcome::Skipped);
            url = target();
        } catch (...) {
            return fail(std::current_exception());
        }
        if (!url)
            return done(Outcome::Skipped);

        whenFinished(owner, client->get(*url), [=](const QFuture<HttpResponse> &reply) {
            try {
                const HttpResponse answer = resultOf(reply);
                if (answer.statusCode != 200) {
                    // A 404 gives two log lines: this one with the body, then "<logText>404" from
                    // fail, because StatusFailure carries the number alone.
                    Log::error(owner, logText + QString::number(answer.statusCode) + QStringLiteral(" : ") + Log::excerpt(QString::fromUtf8(answer.body)));
                    throw StatusFailure(answer.statusCode);
                }
                accept(JsonReader::asObject(JsonDecoder::decode(answer.body), QStringLiteral("the answer")));
            } catch (...) {
                return fail(std::current_exception());
            }
            // Stands outside the try block, so an exception thrown by done here is not caught and
            // reported as a second outcome.
            done(Outcome::Delivered);
        });
    });
}
