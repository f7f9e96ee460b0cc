#pragma once

#include <QList>
#include <QWidget>

#include <utility>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The header bar of a screen: an optional back button, a title (text or any widget) and action
// buttons at the trailing end.
class AppBar : public QWidget
{
    Q_OBJECT
public:
    explicit AppBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setTitleWidget(QWidget *title);
    void setCenteredTitle(bool centered);
    // A back arrow at the leading end that asks the navigator to go back, also on Escape and
    // Alt+Left while it is shown.
    QToolButton *addBackButton();
    // A button at the leading end whose click the caller handles.
    QToolButton *addLeadingButton(char32_t icon, const QString &toolTip);
    // Icon buttons are named for screen readers after their tooltips (see KeyboardButton).
    QToolButton *addAction(char32_t icon, const QString &toolTip);
    QLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *makeButton(char32_t icon, const QString &toolTip);
    // Takes the header colours of the theme in force; again whenever the theme changes.
    void applyThemeColours();

    QHBoxLayout *m_layout;
    QLabel *m_title;
    QHBoxLayout *m_actions;
    bool m_centered = false;
    QList<std::pair<QToolButton *, char32_t>> m_glyphs;
};
