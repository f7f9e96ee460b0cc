#include "app/modules/timelapse/timelapse_script.h"

#include <controllers/document/painting_document.h>

TimelapseScript TimelapseScript::fromDocument(const QByteArray &document)
{
    scribbo::PaintingState state = scribbo::PaintingDocument::decode(document);
    const std::size_t actions = state.undoQueue.size();
    const auto controller = scribbo::PainterController::fromValue(scribbo::PainterControllerValue(scribbo::PainterSettings()));
    scribbo::PaintingDocument::restore(*controller, std::move(state));
    // Back to before the first action kept, then forward again one action at a time: the redo
    // queue holds them in the order they were made, after the ones the user undid.
    while (controller->canUndo())
        controller->undo();
    TimelapseScript script;
    script.contentSize = controller->contentSize();
    script.steps.reserve(qsizetype(actions) + 2);
    script.steps.append(scribbo::DrawableList());
    if (!controller->value().drawables().isEmpty())
        script.steps.append(controller->value().drawables());
    for (std::size_t action = 0; action < actions; ++action) {
        controller->redo();
        script.steps.append(controller->value().drawables());
    }
    return script;
}
