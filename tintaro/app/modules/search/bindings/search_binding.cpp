/*
 * Puts SearchController into the registry, where SearchView looks it up by its type.
 */
#include "app/modules/search/bindings/search_binding.h"

#include "app/modules/search/controllers/search_controller.h"
#include "framework/core/controller_registry.h"

void SearchBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<SearchController>();
}
