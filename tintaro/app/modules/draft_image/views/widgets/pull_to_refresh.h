#pragma once

#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class Spinner;

// A scrolling area that is refreshed by pulling it down from its top edge: a press and drag
// downwards while the area is scrolled to the top shows a spinner that follows the pull; letting
// go far enough asks for a refresh. F5 asks too.
class PullToRefresh : public QWidget
{
    Q_OBJECT
public:
    static constexpr int triggerDistance = 80;

    // Takes ownership of content, a vertically scrolling area that it fills.
    explicit PullToRefresh(QAbstractScrollArea *content, QWidget *parent = nullptr);

    int pullDistance() const { return m_pull; }

signals:
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPull(int distance);

    QAbstractScrollArea *m_scroll;
    Spinner *m_spinner;
    std::optional<QPoint> m_pressAt;
    int m_pull = 0;
};
