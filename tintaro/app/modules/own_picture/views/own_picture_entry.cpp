/*
 * Takes pictures from the file dialog, the clipboard, drags and lists of file names, and passes
 * them to OwnPictureOpener. Names given to openFiles are parked in m_waitingFile until setReady
 * has been called and no dialog is open; openWhenFree tests this again on new files, on setReady
 * and on each route change. Shortcuts and drops go straight to the opener instead, and open
 * nothing while a dialog is open.
 */
#include "app/modules/own_picture/views/own_picture_entry.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/own_picture/own_picture_opener.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {
// Web addresses are skipped, and the first URL that is a local file wins. Nothing here checks that
// the file exists or is a picture. Empty when there is none.
QString firstLocalFile(const QMimeData &data)
{
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

OwnPictureEntry::OwnPictureEntry(AppShell &shell)
    : QObject(&shell)
    , m_frame(shell.frame())
    , m_window(&shell)
{
    // of() searches the direct children of each ancestor for this very name, so both the name and
    // the shell as parent have to stay in step with it.
    setObjectName(QStringLiteral("ownPictureEntry"));
    m_window->setAcceptDrops(true);
    // The filter handles the window's drag events without a subclass. They arrive only because
    // drops are accepted on the line before.
    m_window->installEventFilter(this);
    const auto bind = [this](const QKeySequence &keys, void (OwnPictureEntry::*action)()) {
        auto *shortcut = new QShortcut(keys, m_window);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (!m_frame.navigator().isDialogOpen())
                (this->*action)();
        });
    };
    bind(QKeySequence::Open, &OwnPictureEntry::chooseFile);
    bind(QKeySequence::Paste, &OwnPictureEntry::paste);
    // A route change may mean that the dialog in the way has gone; openWhenFree checks for itself,
    // so a call too many does no harm.
    connect(&m_frame.navigator(), &Navigator::routeChanged, this, &OwnPictureEntry::openWhenFree);
}

OwnPictureEntry *OwnPictureEntry::of(const QWidget *widget)
{
    // The walk starts at widget itself and goes up through its parents, so any widget inside the
    // shell finds the entry.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *entry = w->findChild<OwnPictureEntry *>(QStringLiteral("ownPictureEntry"), Qt::FindDirectChildrenOnly))
            return entry;
    }
    return nullptr;
}

void OwnPictureEntry::setReady()
{
    m_ready = true;
    openWhenFree();
}

void OwnPictureEntry::openFiles(const QStringList &files)
{
    // An empty list leaves a file that is already waiting in place; otherwise the first name
    // replaces it.
    if (files.isEmpty())
        return;
    for (const QString &ignored : files.mid(1))
        Log::info(this, QStringLiteral("openFiles - one picture opens at a time; not opening %1").arg(Log::excerpt(ignored)));
    m_waitingFile = files.first();
    openWhenFree();
}

void OwnPictureEntry::openWhenFree()
{
    if (m_waitingFile.isEmpty() || !m_ready || m_frame.navigator().isDialogOpen())
        return;
    // The name is taken out of m_waitingFile before the opener runs. If opening changes the route
    // and leads back here, nothing is waiting and the file is not opened twice.
    OwnPictureOpener::openFile(m_frame, this, std::exchange(m_waitingFile, QString()));
}

void OwnPictureEntry::chooseFile()
{
    // open() returns at once and the choice arrives later through fileSelected; cancelling sends
    // no such signal. The dialog deletes itself on closing, so no pointer to it is kept.
    auto *dialog = new QFileDialog(m_window, translate(QStringLiteral("openPictureTitle")),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   translate(QStringLiteral("openPictureFilter")) + QStringLiteral(" (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.svg)"));
    dialog->setObjectName(QStringLiteral("openPictureDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) { OwnPictureOpener::openFile(m_frame, this, file); });
    dialog->open();
}

void OwnPictureEntry::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without data and one with nothing to open get the same notice.
    if (!data || !open(*data))
        AppSnackBarUtil::infoSnackBar(m_frame.notices(), translate(QStringLiteral("clipboardNoPicture")));
}

// Has to accept the same kinds of data as open() takes, since the drag's answer promises what the
// drop will do.
bool OwnPictureEntry::canOpen(const QMimeData &data)
{
    return data.hasImage() || !firstLocalFile(data).isEmpty();
}

bool OwnPictureEntry::open(const QMimeData &data)
{
    // A copied or dragged file is read as it is stored: its own bytes say what it is, and opening
    // it again finds its draft.
    if (const QString file = firstLocalFile(data); !file.isEmpty()) {
        OwnPictureOpener::openFile(m_frame, this, file);
        return true;
    }
    if (data.hasImage()) {
        OwnPictureOpener::openImage(m_frame, this, qvariant_cast<QImage>(data.imageData()));
        return true;
    }
    return false;
}

bool OwnPictureEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. Asking
        // again on every move lets the answer change if a dialog opens during the drag.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool wanted = drag->mimeData() && canOpen(*drag->mimeData()) && !m_frame.navigator().isDialogOpen();
        if (wanted)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // open() stands last in the condition because it acts: the dialog check must have passed
        // before anything is opened.
        if (drop->mimeData() && !m_frame.navigator().isDialogOpen() && open(*drop->mimeData()))
            drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}
