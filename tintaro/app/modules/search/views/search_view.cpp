/*
 * Ties the search field to SearchController and shows the pictures it finds. Typed text goes one
 * way, from the field through textChanged into the controller's observable text, which starts the
 * search; the grid gets its pages from the same controller. The constructor first copies the
 * controller's text into the field and only then connects the signal. What place() saves comes
 * back through the route arguments, the text by way of the controller and the scroll position by
 * way of the grid.
 */
#include "app/modules/search/views/search_view.h"

#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/search/controllers/search_controller.h"
#include "app/modules/widgets/app_bar.h"
#include "framework/core/controller_registry.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

SearchView::SearchView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_bar(new AppBar(this))
    , m_field(new QLineEdit(this))
    , m_limitNote(new QLabel(this))
    , m_body(new PagedPictureGrid(frame.controllers().find<SearchController>(), GridColumns::phoneOrTablet, frame.pictures(), this))
{
    SearchController &controller = frame.controllers().find<SearchController>();
    m_bar->addBackButton();
    m_field->setPlaceholderText(QStringLiteral("Search..."));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; font-size: 18px; }"));
    m_field->setMaxLength(SearchController::maxTextLength);
    // Set before textChanged is connected below: a reopened screen shows the text without writing
    // it back to the controller.
    m_field->setText(controller.searchTextController().value());
    m_bar->setTitleWidget(m_field);
    m_limitNote->setObjectName(QStringLiteral("searchTextLimit"));
    m_limitNote->setWordWrap(true);
    m_limitNote->setContentsMargins(16, 4, 16, 4);
    // Worked out by hand this once, because no signal handler is connected yet to do it for the
    // text just set.
    m_limitNote->setVisible(m_field->text().size() >= SearchController::maxTextLength);
    const auto sayTheLimit = [this] { m_limitNote->setText(translate(QStringLiteral("searchTextLimit")).arg(SearchController::maxTextLength)); };
    sayTheLimit();
    whenLanguageChanges(m_limitNote, sayTheLimit);
    // The text is read when the hint is asked for, so the hint names the latest search and not the
    // one current when the view was built.
    m_body->setEmptyHint([&controller] {
        const QString text = controller.searchTextController().value();
        return text.isEmpty() ? translate(QStringLiteral("searchPrompt")) : translate(QStringLiteral("searchNoResults")).arg(text);
    });
    connect(m_field, &QLineEdit::textChanged, this, [this, &controller](const QString &text) {
        // The field stops at the limit, so the note appears at 200 characters and goes again at
        // 199.
        m_limitNote->setVisible(text.size() >= SearchController::maxTextLength);
        controller.searchTextController().set(text);
    });
    // Ctrl+F, which opened this screen, takes the keyboard back to the search text.
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_limitNote);
    layout->addWidget(m_body, 1);
    m_body->returnTo(frame.navigator().arguments());
}

QVariantMap SearchView::place() const
{
    QVariantMap place = m_body->place();
    // Added to the grid's own entries under the key that SearchController::onInit reads, so that
    // one map restores both.
    place.insert(SearchController::searchTextArgument, m_field->text());
    return place;
}

void SearchView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_field->setFocus();
}
