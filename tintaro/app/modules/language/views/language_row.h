#pragma once

#include <QAbstractButton>

// One language of the list: its name, a green check mark when it is the stored one, and a divider.
class LanguageRow : public QAbstractButton
{
    Q_OBJECT
public:
    LanguageRow(const QString &name, QWidget *parent = nullptr);

    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_marked = false;
};
