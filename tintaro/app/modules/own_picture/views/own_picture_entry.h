#pragma once

#include <QObject>
#include <QStringList>

class AppShell;
class Frame;
class QMimeData;
class QWidget;

// Every way a desktop hands the application a picture of the user's own: Ctrl+O with the
// desktop's file dialog, a file or picture dropped on the window, Ctrl+V of a picture or a copied
// file, and files named when the program starts or handed over by a later start. Whatever arrives
// while the start is still restoring unsaved work, or while a dialog is open, waits for that to
// end; a later arrival replaces one still waiting.
class OwnPictureEntry : public QObject
{
    Q_OBJECT
public:
    // Watches shell, the application's content, from now on, and opens pictures in its frame. Not
    // ready until setReady().
    explicit OwnPictureEntry(AppShell &shell);

    // The entry of the shell that widget is shown in, or null.
    static OwnPictureEntry *of(const QWidget *widget);

    // The start has settled: what waited opens now.
    void setReady();
    // Opens the first of files; the others are only logged, as one painting is open at a time.
    void openFiles(const QStringList &files);
    // Ctrl+O: the file dialog, in the user's picture folder.
    void chooseFile();
    // Ctrl+V: the clipboard's picture, or the first picture file copied.
    void paste();

    // Whether data holds something to open: a local file, or picture data.
    static bool canOpen(const QMimeData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens data's file or picture; false when it holds neither.
    bool open(const QMimeData &data);
    void openWhenFree();

    Frame &m_frame;
    QWidget *m_window;
    bool m_ready = false;
    QString m_waitingFile;
};
