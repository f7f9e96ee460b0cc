#include "app/modules/home/bindings/home_binding.h"

#include "app/modules/home/controllers/home_controller.h"
#include "framework/controller_registry.h"

void HomeBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<HomeController>();
}
