#pragma once

#include "app/modules/widgets/dialog_card.h"
#include "framework/widgets/dialog_layer.h"

#include <QImage>

class LineArtPreview;
class PaperView;
class QLabel;
class QPushButton;
class QSlider;

// The "make line art" step for a picture that is not a coloring page yet (a photo, a scan): the
// outlines found in it, shown on white paper, and a detail slider; "Colour it" takes the outlines
// shown. The preview grows with the window.
class MakeLineArtDialog : public DialogCard, public DialogSizing
{
    Q_OBJECT
public:
    explicit MakeLineArtDialog(const QImage &picture, QWidget *parent = nullptr);

    QSlider *detailSlider() const { return m_detail; }
    QPushButton *useButton() const { return m_use; }
    LineArtPreview *preview() const { return m_preview; }

    QSize sizeHint() const override;
    std::optional<QSize> sizeFor(const QSize &room) const override;

signals:
    void cancelPressed();
    // The line art at the chosen detail, once it is made.
    void used(const QImage &lineArt);

protected:
    // Enter takes the outlines shown, wherever the focus is inside the dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPreview();
    void retranslate();

    const QSize m_shape;
    LineArtPreview *m_preview;
    PaperView *m_view;
    QLabel *m_description;
    QLabel *m_detailLabel;
    QSlider *m_detail;
    QPushButton *m_cancel;
    QPushButton *m_use;
    // "Colour it" was pressed while the line art was still being made.
    bool m_useWhenReady = false;
};
