/*
 * Declares the binding that registers the controller of the coloring books.
 */
#pragma once

#include "framework/core/controller.h"

class ColoringBookBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
