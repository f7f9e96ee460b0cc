#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class TabController;

// The pages of a tab strip, side by side: the selected one slides into view, and dragging them
// sideways moves the selection. A page is built the first time it comes into view, so its
// controller is created then; once built it stays.
class TabPages : public QWidget
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget *()>;

    TabPages(TabController *controller, QList<PageBuilder> pages, QWidget *parent = nullptr);
    ~TabPages() override;

    // The page at index, or null while it has not been built.
    QWidget *page(int index) const;
    double position() const { return m_position; }

signals:
    // While sliding or dragging, the position in pages from the first.
    void positionChanged(double position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPosition(double position);
    void slideTo(int index);
    void ensureBuilt(int index);
    void layoutPages();
    bool isInside(QObject *object) const;
    void cancelPress();

    TabController *m_controller;
    QList<PageBuilder> m_builders;
    QList<QPointer<QWidget>> m_pages;
    double m_position;
    QVariantAnimation *m_slide;

    std::optional<QPointF> m_pressAt;
    ulong m_pressTime = 0;
    QPointer<QWidget> m_pressed;
    bool m_cancellingPress = false;
    double m_positionAtPress = 0;
    bool m_dragging = false;
};
