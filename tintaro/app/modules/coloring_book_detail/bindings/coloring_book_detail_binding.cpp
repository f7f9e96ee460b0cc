/*
 * Hands the registry the type ColoringBookDetailController through lazyPut; no instance is made in
 * this code.
 */
#include "app/modules/coloring_book_detail/bindings/coloring_book_detail_binding.h"

#include "app/modules/coloring_book_detail/controllers/coloring_book_detail_controller.h"
#include "framework/core/controller_registry.h"

void ColoringBookDetailBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<ColoringBookDetailController>();
}
