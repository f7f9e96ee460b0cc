#pragma once

#include "framework/core/controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class Frame;

// Builds a route's screen in a frame; the screen looks its controllers up while it is constructed.
using PageBuilder = std::function<QWidget *(Frame &)>;

// One named route of the route table: its name, the screen it shows and the binding that runs
// when it is opened.
struct RoutePage
{
    QString name;
    PageBuilder page;
    std::function<std::unique_ptr<Bindings>()> binding;
};

// A RoutePage entry for a view type built from the frame and a binding type built without arguments.
template<class View, class Binding>
RoutePage routePage(const QString &name)
{
    return {name, [](Frame &frame) { return new View(frame); }, [] { return std::make_unique<Binding>(); }};
}
