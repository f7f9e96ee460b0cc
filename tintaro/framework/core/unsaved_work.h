#pragma once

#include <functional>

// A screen that can hold work the user has not saved. Before the window closes, the shell asks
// the screen on top of the navigation stack: with unsaved work the window stays open and the
// screen settles the work with the user, then lets the window close, or keeps it open.
class UnsavedWork
{
public:
    virtual ~UnsavedWork() = default;

    virtual bool hasUnsavedWork() const = 0;
    // Settles the work with the user; calls close once the window may close (the work is stored
    // or given up), or never when the user chose to stay.
    virtual void settleUnsavedWork(std::function<void()> close) = 0;
};
