#pragma once

#include <QWidget>

class QVariantAnimation;

// The placeholder shown while a list's first page loads: as many empty rounded cells as fit, in
// 2 columns on phone-sized screens and 3 otherwise, under a light band that sweeps across them.
class ShimmerLoadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShimmerLoadWidget(QWidget *parent = nullptr);

    int columns() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_sweep;
};
