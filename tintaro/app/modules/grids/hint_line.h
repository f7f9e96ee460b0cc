#pragma once

#include <QLabel>

#include <functional>

// A short line in the middle of a page that has nothing to show yet, saying what to do. Its text
// comes from a function, asked again when the language changes and when refresh is called, so it
// may depend on what the page holds.
class HintLine : public QLabel
{
    Q_OBJECT
public:
    explicit HintLine(std::function<QString()> text, QWidget *parent = nullptr);

    void refresh();

private:
    std::function<QString()> m_text;
};
