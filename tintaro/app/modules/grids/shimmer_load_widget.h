#pragma once

#include "app/modules/grids/grid_columns.h"

#include <QWidget>

class QVariantAnimation;

// The placeholder shown while a list's first page loads: as many empty rounded cells as fit, in the
// columns the grid it stands for shows at its width (by default 2 on phone-sized windows and 3
// otherwise, more on a wide one), under a light band that sweeps across them.
class ShimmerLoadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShimmerLoadWidget(QWidget *parent = nullptr);

    // The columns at phone width, as the grid's (see GridColumns).
    void setColumns(GridColumns::Fewest fewest);
    int columns() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_sweep;
    GridColumns::Fewest m_fewestColumns = GridColumns::phoneOrTablet;
};
