#pragma once

#include <QPushButton>

class Spinner;

// The render dialog's download button: a download icon before its label, or a small spinner in
// the icon's place while busy. It stays pressable while busy.
class DownloadButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DownloadButton(QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect iconRect() const;

    Spinner *m_spinner;
    bool m_busy = false;
};
