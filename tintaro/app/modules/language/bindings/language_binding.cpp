/*
 * Registers the language screen's controller, which LanguageView looks up while it is being
 * constructed.
 */
#include "app/modules/language/bindings/language_binding.h"

#include "app/modules/language/controllers/language_controller.h"
#include "framework/core/controller_registry.h"

void LanguageBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<LanguageController>();
}
