#pragma once

#include "app/data/models/draft_image.h"
#include "framework/controller.h"
#include "framework/observable.h"

#include <functional>

// The stored drafts as the drafts screen shows them. The list is read when the controller starts,
// when the application returns to the foreground, on request and after each deletion.
class DraftImageController : public Controller
{
    Q_OBJECT
public:
    Rx<bool> isLoading{false};
    RxList<DraftImage> draftImages;

    void onInit() override;

    // Reads every draft; a failed read keeps the list as it was.
    void getAllDraftImages();
    // Deletes the draft, closes the confirmation, reads the list again and says so. A failed
    // deletion leaves the confirmation open and the list as it was.
    void deleteDraftImage(qint64 id);

    // The application's lifecycle.
    void onResumed();
    void onInactive();
    void onHidden();
    void onPaused();
    void onDetached();

private:
    // Reads every draft, then calls afterwards whatever the outcome.
    void readDrafts(const std::function<void()> &afterwards);
    void applicationStateChanged(Qt::ApplicationState state);
};
