#pragma once

#include <QWidget>

class Frame;
class LanguageController;
class LanguageRow;

// Picks English or Vietnamese. The titles are the same in both languages.
class LanguageView : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageView(Frame &frame, QWidget *parent = nullptr);

    LanguageRow *vietnameseRow() const { return m_vietnamese; }
    LanguageRow *englishRow() const { return m_english; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The check mark follows the stored language, read again at every build.
    void markStoredLanguage();

    LanguageController &m_controller;
    LanguageRow *m_vietnamese;
    LanguageRow *m_english;
};
