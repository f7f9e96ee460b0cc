#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class Controller;
class HttpClient;

// One request of a catalogue list, from the network check to the decoded answer:
//   1. the network check (it shows its own notice; no connection ends the fetch as Skipped);
//   2. target() gives the address, or nothing to end as Skipped without a request;
//   3. the GET; a status other than 200 logs "<logText><status> : <body>" (the body cut to 200
//      characters, control characters escaped) and fails with the status;
//   4. the body must be a JSON object, handed to accept().
// Any failure in 1 to 4 (accept's included) logs "<logText><description>" once and ends as Failed.
// done() runs last on every path. Nothing runs once owner is gone; the network notice shows in
// owner's frame.
class CatalogueFetch
{
public:
    enum class Outcome { Delivered, Skipped, Failed };

    using Target = std::function<std::optional<QUrl>()>;
    using Accept = std::function<void(const QVariantMap &answer)>;
    using Done = std::function<void(Outcome)>;

    static void run(Controller *owner, HttpClient *client, const QString &logText, Target target, Accept accept, Done done);
};
