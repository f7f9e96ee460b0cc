#include "app/modules/paint/picture_printing.h"

#include "framework/core/log.h"
#include "framework/core/translations.h"

#include <QComboBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace PicturePrinting {

namespace {
// A printer's common unprintable edge, and room for the picture to breathe.
const QMarginsF pageMargins(12, 12, 12, 12);
} // namespace

QImage pictureOf(const CanvasCapture::Canvas &canvas, Content content)
{
    if (content == Content::colored)
        return CanvasCapture::renderedPicture(canvas);
    // The same lines on white paper, without the painting or its background.
    return CanvasCapture::renderedPicture({{}, nullptr, canvas.contentSize, canvas.lineArt});
}

void prepare(QPrinter &printer, QSize picture)
{
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(pageMargins, QPageLayout::Millimeter);
}

bool print(QPrinter &printer, const QImage &picture)
{
    QPainter painter;
    if (picture.isNull() || !painter.begin(&printer)) {
        Log::error(nullptr, QStringLiteral("print - error: the printer %1 could not start").arg(printer.printerName()));
        return false;
    }
    // The painter's window is the page within its margins.
    const QRect page = painter.viewport();
    const QSize fitted = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - fitted.width()) / 2, page.y() + (page.height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return painter.end();
}

void openPreview(QWidget *parent, const CanvasCapture::Canvas &canvas)
{
    const QImage colored = pictureOf(canvas, Content::colored);
    const QImage lineArt = pictureOf(canvas, Content::lineArt);
    // The dialog does not own the printer it previews; the printer goes with the dialog.
    auto *printer = new QPrinter(QPrinter::HighResolution);
    prepare(*printer, colored.size());
    auto *dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("printPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Most of the window, so the page shows at a size worth judging.
    if (parent)
        dialog->resize(parent->window()->size() * 0.85);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });

    auto *choice = new QComboBox(dialog);
    choice->setObjectName(QStringLiteral("printContent"));
    choice->addItem(translate(QStringLiteral("printColored")), int(Content::colored));
    choice->addItem(translate(QStringLiteral("printLineArt")), int(Content::lineArt));
    if (auto *tools = dialog->findChild<QToolBar *>()) {
        tools->addSeparator();
        tools->addWidget(choice);
    }
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [choice, colored, lineArt](QPrinter *target) {
        print(*target, choice->currentData().toInt() == int(Content::lineArt) ? lineArt : colored);
    });
    QObject::connect(choice, &QComboBox::currentIndexChanged, dialog, [dialog] {
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
            preview->updatePreview();
    });
    dialog->open();
}

} // namespace PicturePrinting
