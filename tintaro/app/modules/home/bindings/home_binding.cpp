/*
 * Registers the controllers of the home screen and of its four tabs. HomeView looks HomeController
 * up with find while it is being constructed, so this has to run before the view is built.
 */
#include "app/modules/home/bindings/home_binding.h"

#include "app/modules/coloring_book/controllers/coloring_book_controller.h"
#include "app/modules/draft_image/controllers/draft_image_controller.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/popular_image/controllers/popular_image_controller.h"
#include "framework/core/controller_registry.h"

void HomeBinding::dependencies(ControllerRegistry &registry)
{
    registry.lazyPut<HomeController>();
    registry.lazyPut<NewestImageController>();
    registry.lazyPut<PopularImageController>();
    registry.lazyPut<ColoringBookController>();
    registry.lazyPut<DraftImageController>();
}
