#pragma once

#include <QObject>

// The scroll position of a list, shared by the controller that owns the list and the view that
// scrolls it: the view reports every change of its offset, in either direction, and the controller
// listens. It holds no widget.
class ScrollController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    double offset() const { return m_offset; }
    void setOffset(double offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        emit offsetChanged(offset);
    }

signals:
    void offsetChanged(double offset);

private:
    double m_offset = 0;
};
