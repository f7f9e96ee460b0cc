#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The paint screen's line above the canvas when the picture's lines could not be loaded: it says
// so and offers to try again. The painting goes on meanwhile.
class LineArtFailedLine : public QWidget
{
    Q_OBJECT
public:
    explicit LineArtFailedLine(QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryPressed();

private:
    void retranslate();

    QLabel *m_message;
    QPushButton *m_retry;
};
