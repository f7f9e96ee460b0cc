#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class NetworkImageLoader;
class QLabel;
class Spinner;

// Shows one picture scaled to fit, keeping its proportions: a spinner while it loads, an error
// mark when it cannot be had.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    enum class State { Loading, Ready, Failed };

    explicit PictureView(QWidget *parent = nullptr);

    // A view of the picture at url, fetched through loader.
    static PictureView *fromNetwork(NetworkImageLoader &loader, const QUrl &url, int spinnerDiameter = 24, QWidget *parent = nullptr);
    // A view of picture bytes (PNG) already at hand.
    static PictureView *fromBytes(const QByteArray &bytes, QWidget *parent = nullptr);
    // A view of a decoded picture; a null image shows the error mark.
    static PictureView *fromImage(const QImage &image, QWidget *parent = nullptr);

    // Loads a network view's picture again after it failed; other views stay as they are.
    void retry();
    // The address a network view loads from; empty for other views.
    const QUrl &url() const { return m_url; }

    void showImage(const QImage &image);
    void showFailure();
    void setErrorGlyph(char32_t glyph) { m_errorGlyph = glyph; }

    State state() const { return m_state; }
    const QImage &image() const { return m_image; }

    // Where a picture of pictureSize is shown inside area: as large as fits, keeping its
    // proportions, centred.
    static QRectF fittedRect(const QSizeF &pictureSize, const QRectF &area);

signals:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QImage &shownImage(const QSize &pixels);
    void setState(State state);
    void load();

    State m_state = State::Loading;
    QPointer<NetworkImageLoader> m_loader;
    QUrl m_url;
    QImage m_image;
    QImage m_shrunk; // m_image at the size last shown, when much smaller
    qint64 m_shrunkFrom = 0;
    Spinner *m_spinner;
    char32_t m_errorGlyph;
};
