#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// What an empty catalogue list shows when its load failed: one short line saying so, and a button
// to try again. F5 tries again too while the line is on screen.
class LoadFailedLine : public QWidget
{
    Q_OBJECT
public:
    explicit LoadFailedLine(std::function<void()> retry, QWidget *parent = nullptr);

    QLabel *message() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }

private:
    void retranslate();

    QLabel *m_message;
    QPushButton *m_retry;
};
