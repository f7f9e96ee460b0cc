/*
 * Lays the brush kinds over a row with the stroke width's title, slider and number, and shows the
 * settings handed to showState. Input travels the other way as signals: a width chosen on the
 * slider updates the number first and then goes out as strokeWidthChanged, and a pressed kind is
 * passed on as brushKindPressed. The panel stores no settings of its own.
 */
#include "app/modules/paint/brush_panel.h"

#include "app/modules/paint/brush_kind_bar.h"
#include "app/modules/paint/stroke_width_slider.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int maximumPanelWidth = 600;

} // namespace

BrushPanel::BrushPanel(QWidget *parent)
    : QWidget(parent)
    , m_kinds(new BrushKindBar(this))
    , m_title(new QLabel(this))
    , m_slider(new StrokeWidthSlider(this))
    , m_value(new QLabel(this))
{
    setMaximumWidth(maximumPanelWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reserves room for four characters, so the slider keeps its length when the number goes from
    // 5.0 to 12.5.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("40.0")) + 4);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The kinds keep their room while erasing, so the canvas does not jump between the tools.
    QSizePolicy kindsPolicy = m_kinds->sizePolicy();
    kindsPolicy.setRetainSizeWhenHidden(true);
    m_kinds->setSizePolicy(kindsPolicy);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 6, 16, 8);
    rows->setSpacing(2);
    rows->addWidget(m_kinds, 0, Qt::AlignHCenter);
    auto *widthRow = new QHBoxLayout;
    widthRow->setSpacing(12);
    widthRow->addWidget(m_title, 1);
    widthRow->addWidget(m_slider, 3);
    widthRow->addWidget(m_value);
    rows->addLayout(widthRow);

    connect(m_slider, &StrokeWidthSlider::widthChosen, this, [this](double width) {
        showValue(width);
        emit strokeWidthChanged(width);
    });
    connect(m_kinds, &BrushKindBar::kindPressed, this, &BrushPanel::brushKindPressed);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

void BrushPanel::showState(const scribbo::FreeStyleSettings &settings)
{
    const scribbo::FreeStyleMode mode = settings.mode();
    // Modes other than draw and erase hide the whole panel; erase hides the kinds alone, whose
    // space the constructor has reserved.
    setVisible(mode == scribbo::FreeStyleMode::draw || mode == scribbo::FreeStyleMode::erase);
    m_kinds->setVisible(mode == scribbo::FreeStyleMode::draw);
    m_kinds->showState(settings.brush(), settings.color());
    // While the user holds the slider its own position stands, so settings arriving during a drag
    // cannot pull the handle away. The number still follows the settings.
    if (!m_slider->isSliderDown())
        m_slider->showWidth(settings.strokeWidth());
    showValue(settings.strokeWidth());
}

void BrushPanel::setColumnWidth(std::optional<int> width)
{
    // Narrower side margins in a column, where the six kinds take all its width.
    const int side = width ? 6 : 16;
    // Only the sides change; the top and bottom margins are read back and kept as the constructor
    // set them.
    const QMargins margins = layout()->contentsMargins();
    layout()->setContentsMargins(side, margins.top(), side, margins.bottom());
    if (width) {
        setFixedWidth(*width);
    } else {
        // setFixedWidth sets both the minimum and the maximum, so both have to be released here,
        // the maximum back to the panel's usual limit.
        setMinimumWidth(0);
        setMaximumWidth(maximumPanelWidth);
    }
}

QSize BrushPanel::sizeHint() const
{
    // Asks for the full 600 pixels whatever the contents need, while the height still comes from
    // the layout.
    return {maximumPanelWidth, QWidget::sizeHint().height()};
}

void BrushPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The theme's panel, a little see-through over the backdrop.
    QColor panel = palette().color(QPalette::Base);
    panel.setAlpha(235);
    painter.fillRect(rect(), panel);
    // A one-pixel line along the top edge, painted after the panel colour, which would otherwise
    // cover it.
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Midlight));
}

void BrushPanel::retranslate()
{
    // The title comes first because the slider's tool tip is copied from it.
    m_title->setText(translate(QStringLiteral("strokeWidth")));
    m_slider->setToolTip(m_title->text());
}

void BrushPanel::showValue(double width)
{
    // One decimal place throughout: 4 reads 4.0 and 12.34 reads 12.3.
    m_value->setText(QString::number(width, 'f', 1));
}
