#pragma once

#include "app/modules/widgets/dialog_card.h"
#include "framework/widgets/dialog_layer.h"

class ColorPicker;
class QPushButton;

// The paint screen's colour dialog: "pickColor" over a colour picker and a "close" button. The
// picker is arranged for the window, so that its parts stay apart at every window size.
class ColorPickerDialog : public DialogCard, public DialogSizing
{
    Q_OBJECT
public:
    explicit ColorPickerDialog(const QColor &initial, QWidget *parent = nullptr);

    ColorPicker *picker() const { return m_picker; }
    std::optional<QSize> sizeFor(const QSize &room) const override;

signals:
    void colorChanged(const QColor &color);
    void closePressed();

private:
    void retranslate();

    ColorPicker *m_picker;
    QPushButton *m_close;
};
