#pragma once

#include "app/common/mixin/error_handling_mixin.h"
#include "app/data/models/coloring_model.h"
#include "framework/controller.h"
#include "framework/observable.h"

#include <QFuture>

class HttpClient;

// The coloring books, in the current language, all in one answer.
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

    void onInit() override;
    // Completes when the load has ended, whatever its outcome.
    QFuture<void> getColoringBooks();

private:
    QString m_endpoint;
    HttpClient *m_client;
    RxList<ColoringImage> m_items;
    Rx<bool> m_isLoading{false};
};
