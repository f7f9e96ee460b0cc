/*
 * Registers DraftImageController through lazyPut under its own type, by which the drafts view
 * finds it.
 */
#include "app/modules/draft_image/bindings/draft_image_binding.h"

#include "app/modules/draft_image/controllers/draft_image_controller.h"
#include "framework/core/controller_registry.h"

void DraftImageBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<DraftImageController>();
}
