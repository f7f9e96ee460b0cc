#pragma once

#include "app/common/mixin/error_handling_mixin.h"
#include "app/data/models/coloring_model.h"
#include "framework/core/controller.h"
#include "framework/core/observable.h"

#include <QFuture>

class HttpClient;

// The coloring books, in the current language, all in one answer. A switch of language reads them
// again in the new one.
class ColoringBookController : public Controller, public ErrorHandlingMixin
{
    Q_OBJECT
public:
    ColoringBookController();

    const QString &endpoint() const { return m_endpoint; }
    HttpClient *client() const { return m_client; }
    RxList<ColoringImage> &items() { return m_items; }
    // True while the books load.
    Rx<bool> &isLoading() { return m_isLoading; }
    // True once a load has failed and left no book to show; false again when a load starts.
    Rx<bool> &loadFailed() { return m_loadFailed; }

    void onInit() override;
    // Completes when the load has ended, whatever its outcome.
    QFuture<void> getColoringBooks();
    // Reads the books again; nothing while they are loading.
    void retry();

private:
    void followLanguage();

    QString m_endpoint;
    HttpClient *m_client;
    RxList<ColoringImage> m_items;
    Rx<bool> m_isLoading{false};
    Rx<bool> m_loadFailed{false};
    // The language address the books shown (or loading) come from.
    QString m_base;
    bool m_reloadWhenLoaded = false;
};
