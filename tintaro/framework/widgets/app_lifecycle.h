#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The application's lifecycle as a desktop means it. The application goes to the background when
// its window is hidden or minimised, or when the platform hides or suspends it, and comes back
// when the window shows again; focus moving to another program only makes it inactive. Quitting
// detaches it.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    enum class State { resumed, inactive, hidden, paused, detached };
    Q_ENUM(State)

    AppLifecycle();

    // Follows window, the application's top-level window.
    void watch(QWidget *window);
    bool isInBackground() const { return m_background; }

signals:
    // Going to the background announces hidden, then paused; coming back announces resumed.
    void changed(AppLifecycle::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool backgroundNow() const;
    void follow();
    void applicationStateChanged(Qt::ApplicationState state);

    QPointer<QWidget> m_window;
    Qt::ApplicationState m_applicationState;
    bool m_background = true;
};
