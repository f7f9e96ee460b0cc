#pragma once

#include <QImage>
#include <QObject>

// The line art of a picture at the detail the user chooses, made off the user-interface thread.
// A detail chosen while one is being made waits for it and is made next; details chosen in
// between are skipped, so dragging the slider never queues work.
class LineArtPreview : public QObject
{
    Q_OBJECT
public:
    // Outlines are sought at most this many pixels on the long side: finer than any print or screen
    // shows a coloring page, and quick enough to follow the slider.
    static constexpr int extractionSide = 2048;

    explicit LineArtPreview(const QImage &picture, QObject *parent = nullptr);

    // picture held to extractionSide, as outlines are sought in it.
    static QImage workingPicture(const QImage &picture);

    int detail() const { return m_detail; }
    void setDetail(int detail);
    // The line art at detail(); null until the first is made, or when making it failed.
    const QImage &lineArt() const { return m_lineArt; }
    // Whether lineArt() is not yet the line art at detail().
    bool isBusy() const { return m_busy; }

signals:
    void changed();

private:
    void make();

    QImage m_picture;
    QImage m_lineArt;
    int m_detail;
    // The detail of the line art being made; -1 when none is.
    int m_making = -1;
    bool m_busy = false;
};
