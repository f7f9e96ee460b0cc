#pragma once

#include <QComboBox>

// The choice among the named palettes: a drop-down list of them by name, each with a small disc of
// its colours. Compact, the box shows the disc alone.
class PaletteSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit PaletteSelector(QWidget *parent = nullptr);

    void setCompact(bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The frame and text in the current theme's colours.
    void showTheme();
    void retranslate();

    bool m_compact = false;
    bool m_showingTheme = false;
};
