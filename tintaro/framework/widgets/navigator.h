#pragma once

#include "framework/widgets/route.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

class DialogFrame;
class DialogLayer;
class Frame;
class QStackedWidget;

// The navigation stack of a frame: the screens of its routes in the route area, its dialogs in the
// dialog layer. Every operation that changes the stack runs
// on the next event-loop turn, in the order requested: a screen or a controller may ask to leave
// from inside its own handler, and is deleted only after that handler has returned.
class Navigator : public QObject
{
    Q_OBJECT
public:
    Navigator(Frame &frame, QStackedWidget *routeArea, DialogLayer *dialogs);

    void setRoutes(QList<RoutePage> routes);

    // Pushes the named route; nothing happens when it is the current route already.
    void toNamed(const QString &name, const QVariantMap &arguments = {});
    // Pushes a screen built on demand, named "/" followed by its type name.
    void to(const QString &typeName, PageBuilder page);
    // Replaces the current route with a screen built on demand; nothing happens when the current
    // route is of that type already (a second tap on what opened it). The new screen keeps the way
    // back to the route it replaced, in the place its screen was left (see leave).
    void off(const QString &typeName, PageBuilder page);
    // Replaces the current route with a screen built on demand, also one of the same type.
    void replace(const QString &typeName, PageBuilder page);
    // Closes the top route (a dialog counts as one) and pushes the named route.
    void offAndToNamed(const QString &name);
    // Closes every dialog and route and opens the named route as the only one.
    void offAllNamed(const QString &name);
    // Closes the top dialog if one is open, else the current notice if one is showing, else pops
    // the top route when one lies beneath it.
    void back();
    // The user's back request (the back arrow, Escape, Alt+Left): closes the top dialog if one is
    // open, else pops the top route when one lies beneath it. A notice that shows does not stand in
    // the way; it stays until its time is up.
    void goBack();
    // Leaves the top route for good: closes every dialog and the top route, then opens again the
    // route it replaced, in the place it was left; when it replaced none, the route beneath shows,
    // and when none lies beneath either, the route named fallback opens.
    void leave(const QString &fallback);
    // Drops every route at once (the window is going away, or a test starts afresh).
    void reset();

    // Opens a modal dialog at once; a tap on the backdrop closes a dismissible one.
    DialogFrame *showDialog(QWidget *content, bool barrierDismissible = true);
    bool isDialogOpen() const;

    QString currentRoute() const;
    QVariantMap arguments() const;
    QStringList routeNames() const;
    bool canPop() const;
    QWidget *currentPage() const;
    // Whether requested changes of the stack are still waiting for the event loop.
    bool hasPendingOperations() const { return !m_scheduled.isEmpty(); }

signals:
    // After every change of the stack, with the name of the route now on top.
    void routeChanged(const QString &current);

private:
    struct NamedRoute
    {
        QString name;
        QVariantMap arguments;
    };
    struct Route
    {
        int id;
        QString name;
        QVariantMap arguments;
        QPointer<QWidget> page;
        // The route this one replaced, or the one that replaced route led back to.
        std::optional<NamedRoute> wayBack = {};
    };

    void schedule(std::function<void()> operation);
    void runScheduled();

    void push(const QString &name, const QVariantMap &arguments, const PageBuilder &page, const std::function<void()> &binding);
    void pushNamed(const QString &name, const QVariantMap &arguments);
    void replaceTop(const QString &name, const PageBuilder &page);
    // The route as it opens again where its screen is now: its arguments with the screen's place;
    // none for a screen built on demand, which no name opens.
    std::optional<NamedRoute> reopenable(const Route &route) const;
    void removeTop();
    void closeTopRouteOrDialog();
    void closeDialogs();
    // Every dialog and route, without announcing a change.
    void closeEverything();
    void announce();

    Frame &m_frame;
    QPointer<QStackedWidget> m_routeArea;
    QPointer<DialogLayer> m_dialogs;
    QList<RoutePage> m_routes;
    QList<Route> m_stack;
    QList<std::function<void()>> m_scheduled;
    int m_nextRouteId = 1;
};
