#pragma once

#include <QFuture>

class NoticeQueue;

// The check that the controllers talking to the content server make before each request.
class ErrorHandlingMixin
{
public:
    virtual ~ErrorHandlingMixin() = default;

    // Completes with true when the device reports any network connection. Without one it shows the
    // network notice, unless a notice is showing or waiting already, and completes with false.
    // A failing connectivity query fails the returned future.
    static QFuture<bool> checkNetwork(NoticeQueue &notices);
};
