/*
 * Declares the bindings whose one override receives the controller registry.
 */
#pragma once

#include "framework/core/controller.h"

class ColoringBookDetailBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
