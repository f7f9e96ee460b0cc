#pragma once

#include <QWidget>

class AppBar;
class HomeController;
class QToolButton;
class TabPages;
class TabStrip;

// The hub: a header with search and settings, and the four tabs of newest and popular pictures,
// coloring books and drafts.
class HomeView : public QWidget
{
    Q_OBJECT
public:
    explicit HomeView(QWidget *parent = nullptr);

    // The menu's entries, by translation key.
    static QStringList menuKeys();
    void handleMoreContextMenuItemClick(const QString &key);

    TabStrip *tabStrip() const { return m_tabStrip; }
    TabPages *tabPages() const { return m_pages; }
    QToolButton *openPictureButton() const { return m_openPicture; }
    QToolButton *searchButton() const { return m_search; }
    QToolButton *menuButton() const { return m_menu; }

private:
    void retranslate();
    void showMenu();

    HomeController &m_controller;
    AppBar *m_bar;
    QToolButton *m_openPicture;
    QToolButton *m_search;
    QToolButton *m_menu;
    TabStrip *m_tabStrip;
    TabPages *m_pages;
};
