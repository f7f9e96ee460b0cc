#pragma once

#include <QObject>

// The selected tab of a tab strip and its pages, shared by both.
class TabController : public QObject
{
    Q_OBJECT
public:
    TabController(int length, int initialIndex, QObject *parent);

    int length() const { return m_length; }
    int index() const { return m_index; }
    // Selects index (clamped to the tabs); the strip and the pages animate to it.
    void animateTo(int index);

signals:
    void indexChanged(int index);

private:
    int m_length;
    int m_index;
};
