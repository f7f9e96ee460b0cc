/*
 * Lets the user tune the outlines found in a picture and hands over the result. The slider's value
 * goes to LineArtPreview::setDetail, and each changed signal from the preview brings showPreview,
 * which refreshes the view and the use button. A press on that button takes the same path: it sets
 * m_useWhenReady and calls showPreview, which emits used at once or leaves the flag for a later
 * changed.
 */
#include "app/modules/own_picture/views/make_line_art_dialog.h"

#include "app/modules/own_picture/line_art_making.h"
#include "app/modules/own_picture/line_art_preview.h"
#include "app/modules/widgets/filled_button.h"
#include "app/modules/widgets/paper_view.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

MakeLineArtDialog::MakeLineArtDialog(const QImage &picture, QWidget *parent)
    : DialogCard(parent)
    , m_shape(picture.size())
    , m_preview(new LineArtPreview(picture, this))
    , m_view(new PaperView(picture.size(), this))
    , m_description(new QLabel(this))
    , m_detailLabel(new QLabel(this))
    , m_detail(new QSlider(Qt::Horizontal, this))
    , m_cancel(new FilledButton(QColor::fromRgba(0xFF757575), this))
    , m_use(new FilledButton(QColor::fromRgba(0xFF4CAF50), this))
{
    setObjectName(QStringLiteral("makeLineArt"));
    m_view->setObjectName(QStringLiteral("lineArtPreview"));
    m_detail->setObjectName(QStringLiteral("detail"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_use->setObjectName(QStringLiteral("use"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_detail->setRange(LineArtMaking::minDetail, LineArtMaking::maxDetail);
    // Set before valueChanged is connected below, so taking over the preview's own detail does not
    // ask it for new work.
    m_detail->setValue(m_preview->detail());
    m_detail->setPageStep(10);
    m_detailLabel->setBuddy(m_detail);

    auto *detailRow = new QHBoxLayout;
    detailRow->setSpacing(12);
    detailRow->addWidget(m_detailLabel);
    detailRow->addWidget(m_detail, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_use, 1);
    body()->addWidget(m_description);
    body()->addWidget(m_view, 1);
    body()->addLayout(detailRow);
    body()->addLayout(buttons);

    // Focus given to the dialog lands on the slider, so the arrow keys change the detail straight
    // away.
    setFocusProxy(m_detail);
    m_detail->setFocus();

    connect(m_detail, &QSlider::valueChanged, m_preview, &LineArtPreview::setDetail);
    connect(m_preview, &LineArtPreview::changed, this, &MakeLineArtDialog::showPreview);
    connect(m_cancel, &QPushButton::clicked, this, &MakeLineArtDialog::cancelPressed);
    connect(m_use, &QPushButton::clicked, this, [this] {
        m_useWhenReady = true;
        showPreview();
    });
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
    showPreview();
}

QSize MakeLineArtDialog::sizeHint() const
{
    return QSize(480, 600);
}

std::optional<QSize> MakeLineArtDialog::sizeFor(const QSize &room) const
{
    // The preview takes what the texts, the slider and the buttons leave, in the picture's shape,
    // up to a size that still shows the whole dialog at a glance.
    return sizeAroundPicture(m_view, m_shape, room, QSize(960, 960), 320);
}

void MakeLineArtDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button; from the slider, it is the main choice.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The cast gives null for the slider, and Enter then presses the use button; with the
        // cancel button focused, Enter cancels. The key is consumed even when the button is
        // disabled, so it does not reach DialogCard.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        QPushButton *pressed = focused ? focused : m_use;
        if (pressed->isEnabled())
            pressed->click();
        return;
    }
    DialogCard::keyPressEvent(event);
}

// Brings the view and the use button in line with the preview, and completes a press that was
// waiting. It runs from the constructor, on each changed signal and on a press of the use button.
void MakeLineArtDialog::showPreview()
{
    m_view->show(m_preview->lineArt(), m_preview->isBusy());
    // The button can be pressed before the first outlines exist, as long as they are being made.
    // It is disabled when there are neither outlines nor work in progress.
    m_use->setEnabled(!m_preview->lineArt().isNull() || m_preview->isBusy());
    if (m_useWhenReady && !m_preview->isBusy() && !m_preview->lineArt().isNull()) {
        // Cleared before the signal, so a receiver that leads back into showPreview does not get
        // used a second time for one press.
        m_useWhenReady = false;
        emit used(m_preview->lineArt());
    }
}

// The widgets are created without text, so the constructor calls this once itself; later calls
// come from language changes.
void MakeLineArtDialog::retranslate()
{
    setTitle(translate(QStringLiteral("makeLineArtTitle")));
    m_description->setText(translate(QStringLiteral("makeLineArtDescription")));
    m_detailLabel->setText(translate(QStringLiteral("makeLineArtDetail")));
    m_cancel->setText(translate(QStringLiteral("cancel")));
    m_use->setText(translate(QStringLiteral("makeLineArtUse")));
}
