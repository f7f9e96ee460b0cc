#pragma once

#include <QObject>
#include <QStringList>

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
    // Watches window, the application's content, from now on. Not ready until setReady().
    explicit OwnPictureEntry(QWidget *window);

    // The entry of the application whose content window is.
    static OwnPictureEntry *of(QWidget *window);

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

    QWidget *m_window;
    bool m_ready = false;
    QString m_waitingFile;
};
