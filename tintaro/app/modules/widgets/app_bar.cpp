/*
 * Lays out the header as two nested rows: the outer one holds the leading buttons and the title,
 * the inner one the trailing actions. Both kinds of button come from one factory, which records
 * each button with its glyph. That list is what lets a palette change redraw the icons in the new
 * theme's colour, while the background is read from the theme at each paint. The title label
 * outlives its replacement by another widget, so the methods that write to it still work.
 */
#include "app/modules/widgets/app_bar.h"

#include "app/modules/widgets/button_tips.h"
#include "app/modules/widgets/keyboard_button.h"
#include "config/theme/app_theme.h"
#include "framework/core/icons.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

namespace {
constexpr int barHeight = 56;
constexpr int iconSize = 24;
} // namespace

AppBar::AppBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(new QLabel(this))
    , m_actions(new QHBoxLayout)
{
    setFixedHeight(barHeight);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_layout->setSpacing(4);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setContentsMargins(8, 0, 8, 0);
    applyThemeColours();
    // The title takes all the spare width, which pushes the action row to the trailing end.
    m_layout->addWidget(m_title, 1);
    m_layout->addLayout(m_actions);
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AppBar::setTitleWidget(QWidget *title)
{
    // The layout hands back the title label's item, which is ours to delete.
    delete m_layout->replaceWidget(m_title, title);
    // The label is only hidden, since setTitle and applyThemeColours go on using it. It has left
    // the layout by now, so there is nothing for a second replacement to take over.
    m_title->hide();
    m_layout->setStretchFactor(title, 1);
}

void AppBar::setCenteredTitle(bool centered)
{
    m_centered = centered;
    // The text is centred within the label, not within the bar, so buttons on one side shift it.
    m_title->setAlignment(centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

QToolButton *AppBar::addBackButton()
{
    QToolButton *button = addLeadingButton(Icons::arrowLeft, ButtonTips::text(ButtonTips::Button::back));
    button->setObjectName(QStringLiteral("back"));
    // The frame is looked up at the click, so the bar need not be inside one when the button is
    // added.
    connect(button, &QToolButton::clicked, this, [this] { Frame::of(this).navigator().goBack(); });
    whenLanguageChanges(button, [button] { button->setToolTip(ButtonTips::text(ButtonTips::Button::back)); });
    // Bound to the arrow, so they go back exactly while it is shown (and nothing covers it).
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto *shortcut = new QShortcut(keys, button);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
    return button;
}

QToolButton *AppBar::addLeadingButton(char32_t icon, const QString &toolTip)
{
    QToolButton *button = makeButton(icon, toolTip);
    // Inserting at the front puts a button added later before the earlier ones.
    m_layout->insertWidget(0, button);
    return button;
}

QToolButton *AppBar::addAction(char32_t icon, const QString &toolTip)
{
    QToolButton *button = makeButton(icon, toolTip);
    m_actions->addWidget(button);
    return button;
}

QToolButton *AppBar::makeButton(char32_t icon, const QString &toolTip)
{
    auto *button = new QToolButton(this);
    button->setIcon(Icons::icon(icon, AppTheme::current().onHeaderBar, iconSize));
    // The list holds plain pointers that applyThemeColours follows, so a button must not be
    // deleted while the bar is in use.
    m_glyphs.append({button, icon});
    button->setIconSize({iconSize, iconSize});
    button->setAutoRaise(true);
    button->setFixedSize(44, 44);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    KeyboardButton::prepareIcon(button);
    return button;
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::current().headerBar);
}

void AppBar::changeEvent(QEvent *event)
{
    // A new theme arrives as a new application palette.
    if (event->type() == QEvent::PaletteChange)
        applyThemeColours();
    QWidget::changeEvent(event);
}

void AppBar::applyThemeColours()
{
    const QColor onHeaderBar = AppTheme::current().onHeaderBar;
    // The colour as a style sheet, not a palette: under the application's style sheet, a palette
    // set here goes back to its earlier value when the theme changes.
    m_title->setStyleSheet(QStringLiteral("color: %1").arg(onHeaderBar.name()));
    // The colour is given when an icon is made, so each icon is made again from its stored glyph.
    for (const auto &[button, icon] : m_glyphs)
        button->setIcon(Icons::icon(icon, onHeaderBar, iconSize));
    update();
}
