/*
 * Loads the coloring books into an observable list and loads them anew when the language address
 * changes. The callbacks given to the fetch choose the address, append the entries and settle the
 * flags. A language switch during a load is noted and taken up when that load ends.
 */
#include "app/modules/coloring_book/controllers/coloring_book_controller.h"

#include "app/common/controllers/catalogue_fetch.h"
#include "app/data/json/json_reader.h"
#include "app/network/http_helper.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"

#include <QPromise>

#include <memory>
#include <utility>

ColoringBookController::ColoringBookController()
    : m_endpoint(Endpoints::coloringBooks)
    , m_client(HttpHelper::instance().client(this))
{
}

void ColoringBookController::onInit()
{
    // Queued: the new language is stored right after the switch is announced.
    connect(&frame().translations(), &Translations::localeChanged, this, &ColoringBookController::followLanguage, Qt::QueuedConnection);
    getColoringBooks();
}

QFuture<void> ColoringBookController::getColoringBooks()
{
    // A QPromise cannot be copied, so the closing callback shares it.
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    m_isLoading.set(true);
    m_loadFailed.set(false);

    CatalogueFetch::run(
        this, m_client, QStringLiteral("getColoringBooks - error: "),
        [this] {
            const QString base = HttpHelper::languageBase();
            m_base = base;
            Log::info(this, QStringLiteral("getColoringBooks - url: ") + base);
            return std::optional(HttpHelper::url(base, m_endpoint));
        },
        [this](const QVariantMap &answer) {
            const QVariantList books = JsonReader::array(answer, QStringLiteral("coloring_books"));
            for (qsizetype i = 0; i < books.size(); ++i)
                m_items.append(ColoringImage::fromJson(JsonReader::asObject(books.at(i), QStringLiteral("entry %1").arg(i))));
        },
        [this, finished](CatalogueFetch::Outcome outcome) {
            // Books already added before a failure stay on show, without the failure flag.
            m_loadFailed.set(outcome == CatalogueFetch::Outcome::Failed && m_items.isEmpty());
            m_isLoading.set(false);
            finished->finish();
            // Loading is already false here, or followLanguage would only put the reload off
            // again. It compares addresses anew, so switching away and back during a load reads
            // nothing twice.
            if (std::exchange(m_reloadWhenLoaded, false))
                followLanguage();
        });
    return finished->future();
}

void ColoringBookController::followLanguage()
{
    if (HttpHelper::languageBase() == m_base)
        return;
    if (m_isLoading.value())
        m_reloadWhenLoaded = true;
    else
        retry();
}

void ColoringBookController::retry()
{
    if (m_isLoading.value())
        return;
    // Answers are appended, so the old books must go first.
    m_items.clear();
    getColoringBooks();
}
