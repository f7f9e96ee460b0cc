#include "app/modules/search/views/search_view.h"

#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/search/controllers/search_controller.h"
#include "app/modules/widgets/app_bar.h"
#include "framework/core/controller_registry.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

SearchView::SearchView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_bar(new AppBar(this))
    , m_field(new QLineEdit(this))
    , m_body(new PagedPictureGrid(frame.controllers().find<SearchController>(), GridColumns::phoneOrTablet, frame.pictures(), this))
{
    SearchController &controller = frame.controllers().find<SearchController>();
    m_bar->addBackButton();
    m_field->setPlaceholderText(QStringLiteral("Search..."));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; font-size: 18px; }"));
    m_field->setText(controller.searchTextController().value());
    m_bar->setTitleWidget(m_field);
    m_body->setEmptyHint([&controller] {
        const QString text = controller.searchTextController().value();
        return text.isEmpty() ? translate(QStringLiteral("searchPrompt")) : translate(QStringLiteral("searchNoResults")).arg(text);
    });
    connect(m_field, &QLineEdit::textChanged, this, [&controller](const QString &text) { controller.searchTextController().set(text); });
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
    layout->addWidget(m_body, 1);
    m_body->returnTo(frame.navigator().arguments());
}

QVariantMap SearchView::place() const
{
    QVariantMap place = m_body->place();
    place.insert(SearchController::searchTextArgument, m_field->text());
    return place;
}

void SearchView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_field->setFocus();
}
