/*
 * Sets a colour picker and a close button in a dialog card and passes on their signals as its own.
 * Colours go out as they change, so the button carries none; it only emits closePressed(), and
 * hiding the dialog is left to the receiver.
 */
#include "app/modules/color/color_picker_dialog.h"

#include "app/modules/color/color_picker.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ColorPickerDialog::ColorPickerDialog(const QColor &initial, QWidget *parent)
    : DialogCard(parent)
    , m_picker(new ColorPicker(initial, this))
    , m_close(new QPushButton(this))
{
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFlat(true);
    QFont buttonFont = m_close->font();
    buttonFont.setWeight(QFont::DemiBold);
    m_close->setFont(buttonFont);
    QPalette accent = m_close->palette();
    accent.setColor(QPalette::ButtonText, accent.color(QPalette::Link));
    m_close->setPalette(accent);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    body()->addWidget(m_picker);
    body()->addLayout(buttons);
    // Enter anywhere but the hex field takes the colour, while the keyboard stays on the picker.
    m_close->setDefault(true);

    connect(m_picker, &ColorPicker::colorChanged, this, &ColorPickerDialog::colorChanged);
    connect(m_close, &QPushButton::clicked, this, &ColorPickerDialog::closePressed);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

// Although const, this rearranges the picker for room before it measures the card.
std::optional<QSize> ColorPickerDialog::sizeFor(const QSize &room) const
{
    // What the card puts around the picker: its margins, title and button row.
    const QMargins margins = layout()->contentsMargins();
    const int sides = margins.left() + margins.right();
    // Taken before arrangeFor(), while both hints describe the same arrangement. A card of 560
    // around a picker of 440 gives 120, so a room 600 high leaves the picker 480.
    const int chromeHeight = layout()->sizeHint().height() - m_picker->sizeHint().height();
    m_picker->arrangeFor(QSize(room.width() - sides, room.height() - chromeHeight));
    // Brings the card's layout up to date with the rearranged picker before it is measured.
    layout()->activate();
    return layout()->sizeHint().expandedTo(layout()->minimumSize());
}

void ColorPickerDialog::retranslate()
{
    setTitle(translate(QStringLiteral("pickColor")));
    m_close->setText(translate(QStringLiteral("close")));
}
