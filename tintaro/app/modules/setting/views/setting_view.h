#pragma once

#include <QFuture>
#include <QWidget>

class Frame;
class AppBar;
class SettingTile;

// The privacy policy, the about box and the language screen.
class SettingView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingView(Frame &frame, QWidget *parent = nullptr);

    // "https://<site>/privacy-policy".
    static QUrl privacyUrl();
    // Opens the privacy page in the browser; fails with "Could not launch <address>" when the
    // browser does not take it.
    QFuture<void> openUrl();
    void showAbout();

    SettingTile *privacyTile() const { return m_privacy; }
    SettingTile *aboutTile() const { return m_about; }
    SettingTile *languageTile() const { return m_language; }

private:
    void retranslate();

    AppBar *m_bar;
    SettingTile *m_privacy;
    SettingTile *m_about;
    SettingTile *m_language;
};
