#pragma once

#include <QStringList>
#include <QWidget>

class TabController;

// Tabs of equal width on a light track. The selected tab is covered by a dark block with its label
// in white; the block stands wherever the pages are (setBlockPosition), so it slides and follows
// drags with them. A tap selects a tab; with the keyboard's focus on the strip, Left and Right
// (Home and End) select the tab beside (at either end), and the selected tab wears the focus ring.
class TabStrip : public QWidget
{
    Q_OBJECT
public:
    TabStrip(TabController *controller, QWidget *parent = nullptr);

    void setLabels(const QStringList &labels);
    const QStringList &labels() const { return m_labels; }
    // Where the block stands, in tabs from the first (fractions while moving).
    void setBlockPosition(double position);
    double blockPosition() const { return m_position; }
    QRect tabRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Screen readers announce the selected tab.
    void updateAccessibleName();

    TabController *m_controller;
    QStringList m_labels;
    double m_position = 0;
};
