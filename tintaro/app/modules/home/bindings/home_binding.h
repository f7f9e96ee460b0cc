/*
 * Declares the binding that registers the home screen's controllers in a registry.
 */
#pragma once

#include "framework/core/controller.h"

class HomeBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
