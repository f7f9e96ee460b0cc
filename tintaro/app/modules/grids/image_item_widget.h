#pragma once

#include "app/data/models/coloring_model.h"
#include "app/modules/grids/tap_card.h"

class NetworkImageLoader;
class PictureView;

// The cell of one picture: a white rounded card with the picture's preview. A tap opens the
// picture on the paint screen in place of the current route, or, for a picture without line art,
// shows the "coloringNotFound" notice.
class ImageItemWidget : public TapCard
{
    Q_OBJECT
public:
    // The preview comes through pictures.
    ImageItemWidget(NetworkImageLoader &pictures, const ColoringImage &image, QWidget *parent = nullptr);

    const ColoringImage &image() const { return m_image; }
    PictureView *preview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void tapped() override;

private:
    ColoringImage m_image;
    PictureView *m_preview;
};

