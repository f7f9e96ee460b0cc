/*
 * Registers NewestImageController so that NewestImageView can find it in the frame's registry.
 */
#include "app/modules/newest_image/bindings/newest_image_binding.h"

#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "framework/core/controller_registry.h"

void NewestImageBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<NewestImageController>();
}
