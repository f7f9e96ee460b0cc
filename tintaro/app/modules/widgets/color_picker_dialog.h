#pragma once

#include "app/modules/widgets/dialog_card.h"

class ColorPicker;
class QPushButton;

// The paint screen's colour dialog: "pickColor" over a colour picker and a "close" button.
class ColorPickerDialog : public DialogCard
{
    Q_OBJECT
public:
    explicit ColorPickerDialog(const QColor &initial, QWidget *parent = nullptr);

    ColorPicker *picker() const { return m_picker; }

signals:
    void colorChanged(const QColor &color);
    void closePressed();

private:
    void retranslate();

    ColorPicker *m_picker;
    QPushButton *m_close;
};
