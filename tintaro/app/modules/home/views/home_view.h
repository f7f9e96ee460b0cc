#pragma once

#include "framework/core/place_keeping.h"

#include <QWidget>

class Frame;
class AppBar;
class HomeController;
class PagedPictureGrid;
class QToolButton;
class TabPages;
class TabStrip;

// The hub: a header with search and settings, and the four tabs of newest and popular pictures,
// coloring books and drafts.
class HomeView : public QWidget, public PlaceKeeping
{
    Q_OBJECT
public:
    explicit HomeView(Frame &frame, QWidget *parent = nullptr);

    // The menu's entries, by translation key.
    static QStringList menuKeys();
    void handleMoreContextMenuItemClick(const QString &key);

    // The tab shown and how far its list is scrolled.
    QVariantMap place() const override;

    TabStrip *tabStrip() const { return m_tabStrip; }
    TabPages *tabPages() const { return m_pages; }
    QToolButton *openPictureButton() const { return m_openPicture; }
    QToolButton *searchButton() const { return m_search; }
    QToolButton *menuButton() const { return m_menu; }

private:
    // The grid of pictures on the tab at index, when it has one and has been built.
    PagedPictureGrid *gridOfTab(int index) const;
    void retranslate();
    void showMenu();

    Frame &m_frame;
    HomeController &m_controller;
    AppBar *m_bar;
    QToolButton *m_openPicture;
    QToolButton *m_search;
    QToolButton *m_menu;
    TabStrip *m_tabStrip;
    TabPages *m_pages;
};
