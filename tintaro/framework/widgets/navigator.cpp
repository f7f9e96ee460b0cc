/*
 * Keeps the stack of routes and turns navigation requests into changes of it. Most requests only
 * queue a closure through schedule; runScheduled carries them out later through push, replaceTop,
 * removeTop and closeEverything. The id of a route ties its screen to the controllers registered
 * while that screen was built, so a route is taken down by deleting the screen and then removing
 * the controllers under the same id. reset and showDialog bypass the queue and act at once.
 */
#include "framework/widgets/navigator.h"

#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/place_keeping.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/notice_queue.h"

#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <optional>

Navigator::Navigator(Frame &frame, QStackedWidget *routeArea, DialogLayer *dialogs)
    : m_frame(frame)
    , m_routeArea(routeArea)
    , m_dialogs(dialogs)
{
}

void Navigator::setRoutes(QList<RoutePage> routes)
{
    m_routes = std::move(routes);
}

void Navigator::schedule(std::function<void()> operation)
{
    // One zero timer serves a whole batch, started when the list goes from empty to one entry. An
    // operation that schedules another while the list is drained has it run in that same drain; a
    // timer started for it then finds nothing left.
    m_scheduled.append(std::move(operation));
    if (m_scheduled.size() == 1)
        QTimer::singleShot(0, this, &Navigator::runScheduled);
}

void Navigator::runScheduled()
{
    while (!m_scheduled.isEmpty())
        m_scheduled.takeFirst()();
}

void Navigator::toNamed(const QString &name, const QVariantMap &arguments)
{
    schedule([this, name, arguments] { pushNamed(name, arguments); });
}

void Navigator::to(const QString &typeName, PageBuilder page)
{
    // The current route is compared when the operation runs, not when it is requested: of two
    // quick requests for one type, the second finds the first one's screen on top and does
    // nothing.
    schedule([this, name = QLatin1Char('/') + typeName, page = std::move(page)] {
        if (currentRoute() != name)
            push(name, {}, page, {});
    });
}

void Navigator::off(const QString &typeName, PageBuilder page)
{
    schedule([this, name = QLatin1Char('/') + typeName, page = std::move(page)] {
        if (currentRoute() != name)
            replaceTop(name, page);
    });
}

void Navigator::replace(const QString &typeName, PageBuilder page)
{
    schedule([this, name = QLatin1Char('/') + typeName, page = std::move(page)] { replaceTop(name, page); });
}

void Navigator::replaceTop(const QString &name, const PageBuilder &page)
{
    // The new screen is built before the old route and its controllers go, but already sees the
    // stack without the route it replaces (no back arrow when nothing lies beneath).
    const std::optional<Route> replaced = m_stack.isEmpty() ? std::nullopt : std::optional<Route>(m_stack.takeLast());
    // Must be worked out while the old screen still exists, since its place is read from the
    // widget. A way back is inherited along a chain: when B replaces the named route A, and C then
    // replaces B, C leads back to A and not to B.
    const std::optional<NamedRoute> wayBack = !replaced ? std::nullopt : replaced->wayBack ? replaced->wayBack : reopenable(*replaced);
    push(name, {}, page, {});
    m_stack.last().wayBack = wayBack;
    if (replaced) {
        // push has already announced the new route while the old screen was alive; the second
        // announcement comes once that screen and its controllers are gone.
        delete replaced->page;
        m_frame.controllers().removeRoute(replaced->id);
        announce();
    }
}

std::optional<Navigator::NamedRoute> Navigator::reopenable(const Route &route) const
{
    const bool named = std::any_of(m_routes.cbegin(), m_routes.cend(), [&route](const RoutePage &page) { return page.name == route.name; });
    if (!named)
        return std::nullopt;
    QVariantMap arguments = route.arguments;
    // Inserting a map overwrites equal keys, so the place the screen is in now wins over the
    // argument it was opened with.
    if (const auto *keeper = dynamic_cast<const PlaceKeeping *>(route.page.data()))
        arguments.insert(keeper->place());
    return NamedRoute{route.name, arguments};
}

void Navigator::leave(const QString &fallback)
{
    schedule([this, fallback] {
        closeDialogs();
        if (m_stack.isEmpty()) {
            pushNamed(fallback, {});
        } else if (const std::optional<NamedRoute> wayBack = m_stack.last().wayBack) {
            // wayBack is a copy because removeTop destroys the entry it came from. If the route
            // beneath already has that name, pushNamed leaves it showing instead of opening a
            // second one.
            removeTop();
            pushNamed(wayBack->name, wayBack->arguments);
        } else if (canPop()) {
            removeTop();
        } else {
            // With the stack emptied first, fallback opens afresh even when the only route already
            // had that name; pushNamed would otherwise skip it.
            closeEverything();
            pushNamed(fallback, {});
        }
    });
}

void Navigator::offAndToNamed(const QString &name)
{
    schedule([this, name] {
        // With a dialog open only the dialog goes, and the named route is pushed over a top route
        // that stays.
        closeTopRouteOrDialog();
        pushNamed(name, {});
    });
}

void Navigator::offAllNamed(const QString &name)
{
    schedule([this, name] {
        closeEverything();
        pushNamed(name, {});
    });
}

void Navigator::back()
{
    schedule([this] {
        if (m_dialogs && m_dialogs->closeTop())
            return;
        if (m_frame.notices().dismissCurrent())
            return;
        if (canPop())
            removeTop();
    });
}

void Navigator::goBack()
{
    schedule([this] {
        if (m_dialogs && m_dialogs->closeTop())
            return;
        if (canPop())
            removeTop();
    });
}

void Navigator::reset()
{
    // The queue goes first, so that no request made earlier opens a screen on the emptied stack.
    // No routeChanged follows.
    m_scheduled.clear();
    closeEverything();
}

void Navigator::closeDialogs()
{
    if (m_dialogs) {
        while (m_dialogs->closeTop()) {
        }
    }
}

void Navigator::closeEverything()
{
    closeDialogs();
    // Newest first, and none of the screens beneath is shown on the way.
    while (!m_stack.isEmpty()) {
        // The entry leaves the stack before its page is deleted, so currentRoute and currentPage
        // no longer answer with a screen being destroyed.
        const Route route = m_stack.takeLast();
        delete route.page;
        m_frame.controllers().removeRoute(route.id);
    }
}

DialogFrame *Navigator::showDialog(QWidget *content, bool barrierDismissible)
{
    if (!m_dialogs) {
        // Without a dialog layer content is deleted here; a caller that gets null back must not
        // touch it again.
        delete content;
        return nullptr;
    }
    return m_dialogs->open(content, barrierDismissible);
}

bool Navigator::isDialogOpen() const
{
    return m_dialogs && m_dialogs->isOpen();
}

QString Navigator::currentRoute() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().name;
}

QVariantMap Navigator::arguments() const
{
    return m_stack.isEmpty() ? QVariantMap() : m_stack.last().arguments;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const Route &route : m_stack)
        names.append(route.name);
    return names;
}

bool Navigator::canPop() const
{
    return m_stack.size() > 1;
}

QWidget *Navigator::currentPage() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().page.data();
}

void Navigator::pushNamed(const QString &name, const QVariantMap &arguments)
{
    if (currentRoute() == name)
        return;
    for (const RoutePage &route : std::as_const(m_routes)) {
        if (route.name == name) {
            // push calls this lambda itself and does not keep it, so the reference into m_routes
            // is not needed after the call.
            push(name, arguments, route.page, [this, &route] { route.binding()->dependencies(m_frame.controllers()); });
            return;
        }
    }
    Log::unhandled(QStringLiteral("Unknown route %1").arg(name));
}

void Navigator::push(const QString &name, const QVariantMap &arguments, const PageBuilder &page, const std::function<void()> &binding)
{
    const int id = m_nextRouteId++;
    // The entry goes on the stack before its page exists, so that currentRoute and arguments
    // already answer for the new route while the binding and the screen's constructor run.
    // currentPage is null until then.
    m_stack.append({id, name, arguments, nullptr});

    ControllerRegistry &registry = m_frame.controllers();
    // Ids start at 1, so 0 belongs to no route. The binding runs before the page is built, which
    // lets the screen look up its controllers as it is constructed.
    registry.setRegisteringRoute(id);
    if (binding)
        binding();
    QWidget *screen = page(m_frame);
    registry.setRegisteringRoute(0);

    // Relies on the last entry still being the one appended above. Requests made while building
    // are only queued, but reset acts at once and must not be called from a binding or page
    // builder.
    m_stack.last().page = screen;
    if (m_routeArea) {
        m_routeArea->addWidget(screen);
        m_routeArea->setCurrentWidget(screen);
    }
    announce();
}

void Navigator::removeTop()
{
    const Route route = m_stack.takeLast();
    // The screen goes first: it reads the controllers that go right after it.
    delete route.page;
    m_frame.controllers().removeRoute(route.id);
    if (m_routeArea && currentPage())
        m_routeArea->setCurrentWidget(currentPage());
    announce();
}

void Navigator::closeTopRouteOrDialog()
{
    if (m_dialogs && m_dialogs->closeTop())
        return;
    if (!m_stack.isEmpty())
        removeTop();
}

void Navigator::announce()
{
    // The name is empty when the only route has just been removed and the next is not pushed yet,
    // as can happen in leave and offAndToNamed.
    emit routeChanged(currentRoute());
}
