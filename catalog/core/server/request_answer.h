#pragma once

#include "answer_cache.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/status.hpp>

#include <QString>

#include <ctime>
#include <memory>

class CatalogRouter;
class OpenTally;

using CatalogHttpRequest = boost::beast::http::request<boost::beast::http::empty_body>;

// What goes back for one request: the response, whose body points into the prepared answer it
// holds, whether the connection stays open after it, and the line the log keeps of it.
struct RequestAnswer
{
    boost::beast::http::response<boost::beast::http::span_body<const char>> response;
    std::shared_ptr<const PreparedAnswer> prepared;
    bool keepAlive = false;
    QString logLine;
};

// Answers requests whose header has been read, with no input or output of its own: routing, the
// answer cache, the validators and 304, HEAD, and the refusal of requests that carry a body or
// state their length twice. The connection only reads requests and writes what this makes.
// Serves one edition of the catalogue, the router's. Safe to call from several threads at once.
class RequestAnswering
{
public:
    // lastModified: when the catalogue last changed; origin: the prefix of every address handed
    // out; opens: where line art sent whole is counted, or null.
    RequestAnswering(std::shared_ptr<const CatalogRouter> router, QString origin, std::time_t lastModified,
                     qsizetype cacheBytes, OpenTally *opens = nullptr);

    // The answer at time now (it dates the answer).
    RequestAnswer answer(const CatalogHttpRequest &request, std::time_t now) const;
    // A short error answer, after which the connection closes: what follows on it cannot be
    // trusted.
    static RequestAnswer refusal(boost::beast::http::status status, const char *message, std::time_t now);

private:
    std::shared_ptr<const PreparedAnswer> prepared(const CatalogHttpRequest &request) const;
    bool notModified(const CatalogHttpRequest &request, const QByteArray &etag) const;

    const std::shared_ptr<const CatalogRouter> m_router;
    OpenTally *const m_opens;
    const QString m_origin;
    const std::time_t m_lastModified;
    const QByteArray m_lastModifiedText;
    mutable AnswerCache m_answers;
};

// Text from a request as a log line may show it: printable ASCII as it is, every other byte as
// \xHH, cut after a bound so that a huge target cannot flood the log.
QString loggableRequestText(const QByteArray &text);
