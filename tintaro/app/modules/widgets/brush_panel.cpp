/*
 * Joins the brush kinds and the stroke width in one panel that follows the free-style settings.
 * Settings come in through showState, which decides what is visible and passes the values to the
 * child widgets. The user's choices go out as signals, and the panel itself does not change the
 * settings. One box layout serves both arrangements, with its direction switched as the width
 * crosses a limit.
 */
#include "app/modules/widgets/brush_panel.h"

#include "app/modules/widgets/brush_kind_bar.h"
#include "app/modules/widgets/stroke_width_slider.h"
#include "framework/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace {
constexpr int maximumPanelWidth = 600;
constexpr int oneRowWidth = 540;
constexpr int oneRowSpacing = 12;
constexpr int twoRowSpacing = 2;
} // namespace

BrushPanel::BrushPanel(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_widthRow(new QHBoxLayout)
    , m_kinds(new BrushKindBar(this))
    , m_title(new QLabel(this))
    , m_slider(new StrokeWidthSlider(this))
    , m_value(new QLabel(this))
{
    setMaximumWidth(maximumPanelWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room for four characters is kept from the start, so the slider does not change length when
    // the value goes from 9.5 to 10.0.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("40.0")) + 4);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The kinds keep their room while erasing, so the canvas does not jump between the tools.
    QSizePolicy kindsPolicy = m_kinds->sizePolicy();
    kindsPolicy.setRetainSizeWhenHidden(true);
    m_kinds->setSizePolicy(kindsPolicy);

    m_rows->setContentsMargins(16, 6, 16, 8);
    m_rows->setSpacing(twoRowSpacing);
    m_rows->addWidget(m_kinds, 0, Qt::AlignCenter);
    m_widthRow->setSpacing(12);
    m_widthRow->addWidget(m_title, 1);
    m_widthRow->addWidget(m_slider, 3);
    m_widthRow->addWidget(m_value);
    m_rows->addLayout(m_widthRow, 1);

    connect(m_slider, &StrokeWidthSlider::widthChosen, this, [this](double width) {
        // The number is updated here as well, so it follows the slider without waiting for a
        // showState call.
        showValue(width);
        emit strokeWidthChanged(width);
    });
    connect(m_kinds, &BrushKindBar::kindPressed, this, &BrushPanel::brushKindPressed);
    connect(&Translations::instance(), &Translations::localeChanged, this, &BrushPanel::retranslate);
    retranslate();
}

void BrushPanel::showState(const scribbo::FreeStyleSettings &settings)
{
    const scribbo::FreeStyleMode mode = settings.mode();
    setVisible(mode == scribbo::FreeStyleMode::draw || mode == scribbo::FreeStyleMode::erase);
    m_kinds->setVisible(mode == scribbo::FreeStyleMode::draw);
    m_kinds->showState(settings.brush(), settings.color());
    // While the user holds the handle its position is left alone, as setting it from outside would
    // pull against the drag. The number below is still refreshed.
    if (!m_slider->isSliderDown())
        m_slider->showWidth(settings.strokeWidth());
    showValue(settings.strokeWidth());
}

QSize BrushPanel::sizeHint() const
{
    // Asks for the full width but takes the height from the layout, so the fixed vertical policy
    // follows the change between one row and two.
    return {maximumPanelWidth, QWidget::sizeHint().height()};
}

// The kinds stand beside the width where there is room for both, above it where there is not. The
// panel's height changes with them, which the window's layout takes up in its next pass.
void BrushPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a width of 540 the parts share one row with a spacing of 12; at 539 they stack with a
    // spacing of 2.
    const bool oneRow = width() >= oneRowWidth;
    const QBoxLayout::Direction direction = oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is touched only when the arrangement changes, so that a resize it causes does not
    // set off another change.
    if (m_rows->direction() != direction) {
        m_rows->setDirection(direction);
        m_rows->setSpacing(oneRow ? oneRowSpacing : twoRowSpacing);
    }
}

void BrushPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 150));
    // A faint line along the top edge sets the translucent panel off from what lies above.
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 31));
}

void BrushPanel::retranslate()
{
    m_title->setText(translate(QStringLiteral("strokeWidth")));
    m_slider->setToolTip(m_title->text());
}

void BrushPanel::showValue(double width)
{
    m_value->setText(QString::number(width, 'f', 1));
}
