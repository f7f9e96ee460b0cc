#pragma once

#include <QAbstractButton>

// An entry of the settings list: a card with an icon, a title and a subtitle.
class SettingTile : public QAbstractButton
{
    Q_OBJECT
public:
    SettingTile(char32_t icon, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_title;
    QString m_subtitle;
};
