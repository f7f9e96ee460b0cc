/*
 * Declares the hook that registers this module's controllers in a ControllerRegistry.
 */
#pragma once

#include "framework/core/controller.h"

class PopularImageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
