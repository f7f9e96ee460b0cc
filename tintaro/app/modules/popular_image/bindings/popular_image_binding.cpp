/*
 * Registers the controller type with the registry through lazyPut, constructing no controller in
 * this function itself.
 */
#include "app/modules/popular_image/bindings/popular_image_binding.h"

#include "app/modules/popular_image/controllers/popular_image_controller.h"
#include "framework/core/controller_registry.h"

void PopularImageBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<PopularImageController>();
}
