/*
 * Shows a stroke width as a slider and a number, and reports the widths picked on the slider.
 * State comes in through showState() and choices go out through strokeWidthChanged. The panel
 * stores no width itself; its children hold what is shown.
 */
#include "app/modules/widgets/stroke_width_panel.h"

#include "app/modules/widgets/stroke_width_slider.h"
#include "framework/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int maximumPanelWidth = 600;
}

StrokeWidthPanel::StrokeWidthPanel(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_slider(new StrokeWidthSlider(this))
    , m_value(new QLabel(this))
{
    setMaximumWidth(maximumPanelWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keeps room for a four-character number, so the slider does not shift when the text grows
    // from 9.5 to 10.0.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("40.0")) + 4);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 9, 16, 8);
    row->setSpacing(12);
    row->addWidget(m_title, 1);
    row->addWidget(m_slider, 3);
    row->addWidget(m_value);

    connect(m_slider, &StrokeWidthSlider::widthChosen, this, [this](double width) {
        showValue(width);
        emit strokeWidthChanged(width);
    });
    connect(&Translations::instance(), &Translations::localeChanged, this, &StrokeWidthPanel::retranslate);
    // localeChanged only reports later changes, so the first texts are set here.
    retranslate();
}

void StrokeWidthPanel::showState(scribbo::FreeStyleMode mode, double strokeWidth)
{
    setVisible(mode == scribbo::FreeStyleMode::draw || mode == scribbo::FreeStyleMode::erase);
    // While the handle is held, an incoming width must not move it from under the pointer; the
    // number below still follows.
    if (!m_slider->isSliderDown())
        m_slider->showWidth(strokeWidth);
    showValue(strokeWidth);
}

QSize StrokeWidthPanel::sizeHint() const
{
    // The preferred width is the maximum, so the row fills up to 600 where there is room; the
    // height comes from the layout.
    return {maximumPanelWidth, QWidget::sizeHint().height()};
}

void StrokeWidthPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 150));
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 31));
}

void StrokeWidthPanel::retranslate()
{
    m_title->setText(translate(QStringLiteral("strokeWidth")));
    m_slider->setToolTip(m_title->text());
}

void StrokeWidthPanel::showValue(double width)
{
    m_value->setText(QString::number(width, 'f', 1));
}
