/*
 * Shows the two languages as rows and passes a click to LanguageController, which applies and
 * stores the choice. The click itself sets no check mark: the marks are read from the stored
 * language code when the view is built, each time it is shown and when the language changes.
 */
#include "app/modules/language/views/language_view.h"

#include "app/data/enums/locale_enum.h"
#include "app/modules/language/controllers/language_controller.h"
#include "app/modules/language/views/language_row.h"
#include "app/modules/widgets/app_bar.h"
#include "app/preferences/shared_preference.h"
#include "framework/core/controller_registry.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"

#include <QVBoxLayout>

LanguageView::LanguageView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_controller(frame.controllers().find<LanguageController>())
    , m_vietnamese(new LanguageRow(QStringLiteral("Tiếng Việt"), this))
    , m_english(new LanguageRow(QStringLiteral("English"), this))
{
    setAutoFillBackground(true);
    auto *bar = new AppBar(this);
    bar->addBackButton();
    bar->setTitle(QStringLiteral("Language"));
    bar->setCenteredTitle(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_vietnamese);
    layout->addWidget(m_english);
    layout->addStretch(1);

    connect(m_vietnamese, &LanguageRow::clicked, this, [this] { m_controller.updateLanguageMode(LocaleEnum::vi.locale()); });
    connect(m_english, &LanguageRow::clicked, this, [this] { m_controller.updateLanguageMode(LocaleEnum::en.locale()); });
    // The title and the language names are fixed text, so a change of language calls for new marks
    // but no new labels.
    whenLanguageChanges(this, [this] { markStoredLanguage(); });
    markStoredLanguage();
}

void LanguageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The stored code may have changed while the screen was hidden, so the marks are read again.
    markStoredLanguage();
}

void LanguageView::markStoredLanguage()
{
    // The marks compare names with the stored code, so a value that matches neither language
    // leaves both rows unmarked.
    const QString stored = SharedPreference::getString(QStringLiteral("language_code"));
    m_vietnamese->setMarked(stored == LocaleEnum::vi.name());
    m_english->setMarked(stored == LocaleEnum::en.name());
}
