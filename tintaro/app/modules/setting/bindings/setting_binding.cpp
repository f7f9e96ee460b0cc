/*
 * Puts SettingController into the registry under its own type when the bindings are applied.
 */
#include "app/modules/setting/bindings/setting_binding.h"

#include "app/modules/setting/controllers/setting_controller.h"
#include "framework/core/controller_registry.h"

void SettingBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<SettingController>();
}
