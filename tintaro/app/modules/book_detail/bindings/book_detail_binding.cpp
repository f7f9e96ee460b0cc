/*
 * Registers BookDetailController lazily in the registry, where BookDetailView looks it up by type.
 */
#include "app/modules/book_detail/bindings/book_detail_binding.h"

#include "app/modules/book_detail/controllers/book_detail_controller.h"
#include "framework/core/controller_registry.h"

void BookDetailBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<BookDetailController>();
}
