/*
 * Builds the home screen: an app bar, a tab strip and the pages below it, where strip and pages
 * share the TabController of HomeController. The selection reaches both through that controller,
 * while the position during a slide or drag goes from the pages to the strip by signal. Leaving
 * and returning work as a pair: place() records the tab and its grid's place, and
 * HomeController::onInit and the constructor here read them from the navigator's arguments.
 */
#include "app/modules/home/views/home_view.h"

#include "app/modules/coloring_book/views/coloring_book_view.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/own_picture/views/own_picture_entry.h"
#include "app/modules/popular_image/views/popular_image_view.h"
#include "app/modules/widgets/app_bar.h"
#include "app/modules/widgets/button_tips.h"
#include "framework/core/controller_registry.h"
#include "framework/core/icons.h"
#include "framework/core/tab_controller.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/navigator.h"

#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The builders stand in tab order: newest, popular, book, draft. The labels in retranslate and the
// tabs of HomeController follow the same order, so a tab is added or moved in all three together.
QList<TabPages::PageBuilder> tabPageBuilders(Frame &frame)
{
    return {
        [&frame] { return new NewestImageView(frame); },
        [&frame] { return new PopularImageView(frame); },
        [&frame] { return new ColoringBookView(frame); },
        [&frame] { return new DraftImageView(frame); },
    };
}
} // namespace

// Members are initialized in the order the header declares them: m_controller has to come before
// the strip and the pages, which take its TabController, and m_bar before the buttons added to it.
HomeView::HomeView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_controller(frame.controllers().find<HomeController>())
    , m_bar(new AppBar(this))
    , m_openPicture(m_bar->addAction(Icons::folderImage, {}))
    , m_search(m_bar->addAction(Icons::magnify, {}))
    , m_menu(m_bar->addAction(Icons::dotsVertical, {}))
    , m_tabStrip(new TabStrip(m_controller.tabController(), this))
    , m_pages(new TabPages(m_controller.tabController(), tabPageBuilders(frame), this))
{
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    auto *strip = new QVBoxLayout;
    strip->setContentsMargins(8, 4, 8, 8);
    strip->addWidget(m_tabStrip);
    layout->addLayout(strip);
    layout->addWidget(m_pages, 1);

    connect(m_pages, &TabPages::positionChanged, m_tabStrip, &TabStrip::setBlockPosition);
    m_openPicture->setObjectName(QStringLiteral("openPicture"));
    connect(m_openPicture, &QToolButton::clicked, this, [this] {
        if (OwnPictureEntry *entry = OwnPictureEntry::of(this))
            entry->chooseFile();
    });
    connect(m_search, &QToolButton::clicked, this, [&frame] { frame.navigator().toNamed(QStringLiteral("/search")); });
    connect(m_menu, &QToolButton::clicked, this, &HomeView::showMenu);
    auto *find = new QShortcut(QKeySequence::Find, this);
    // The shortcut clicks the button, so both open the search through the one handler above.
    connect(find, &QShortcut::activated, m_search, &QToolButton::click);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
    // TabPages builds the opening tab's page in its own constructor, so its grid can already be
    // found here. A tab without such a grid has no place to return to.
    if (PagedPictureGrid *grid = gridOfTab(m_controller.tabController()->index()))
        grid->returnTo(frame.navigator().arguments());
}

QVariantMap HomeView::place() const
{
    const int tab = m_controller.tabController()->index();
    QVariantMap place;
    if (PagedPictureGrid *grid = gridOfTab(tab))
        place = grid->place();
    // Inserted after the grid's place has been assigned, which would otherwise replace the whole
    // map and lose the tab.
    place.insert(HomeController::tabArgument, tab);
    return place;
}

PagedPictureGrid *HomeView::gridOfTab(int index) const
{
    // page() gives null for an index out of range as well as for a page not built yet, and
    // findChild gives null for a page without such a grid, so callers test the result.
    QWidget *page = m_pages->page(index);
    return page ? page->findChild<PagedPictureGrid *>() : nullptr;
}

QStringList HomeView::menuKeys()
{
    return {QStringLiteral("setting")};
}

void HomeView::handleMoreContextMenuItemClick(const QString &key)
{
    if (key == QLatin1String("setting"))
        m_frame.navigator().toNamed(QStringLiteral("/setting"));
}

void HomeView::showMenu()
{
    auto *menu = new QMenu(this);
    // A new menu is made at each opening; without this the closed ones would pile up as children
    // of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &key : menuKeys()) {
        QAction *entry = menu->addAction(translate(key));
        // The key is captured by copy, as the loop's reference is gone by the time an entry is
        // chosen.
        connect(entry, &QAction::triggered, this, [this, key] { handleMoreContextMenuItemClick(key); });
    }
    // Opened from the keyboard, the menu starts on its first entry.
    if (m_menu->hasFocus())
        menu->setActiveAction(menu->actions().value(0));
    // Lines the menu's right edge up with the button's, just below it: for a button 48 wide and a
    // menu 200 wide, the left edge goes to 48 - 200 = -152 from the button's own.
    menu->popup(m_menu->mapToGlobal(QPoint(m_menu->width() - menu->sizeHint().width(), m_menu->height())));
}

void HomeView::retranslate()
{
    m_bar->setTitle(translate(QStringLiteral("appTitle")));
    m_openPicture->setToolTip(translate(QStringLiteral("tipOpenPicture")));
    m_search->setToolTip(ButtonTips::text(ButtonTips::Button::search));
    m_menu->setToolTip(ButtonTips::text(ButtonTips::Button::menu));
    m_tabStrip->setLabels({translate(QStringLiteral("newest")), translate(QStringLiteral("popular")), translate(QStringLiteral("book")),
                           translate(QStringLiteral("draft"))});
}
