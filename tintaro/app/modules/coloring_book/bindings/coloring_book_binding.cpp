/*
 * Puts ColoringBookController into the registry, where ColoringBookView looks it up by type.
 */
#include "app/modules/coloring_book/bindings/coloring_book_binding.h"

#include "app/modules/coloring_book/controllers/coloring_book_controller.h"
#include "framework/core/controller_registry.h"

void ColoringBookBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<ColoringBookController>();
}
