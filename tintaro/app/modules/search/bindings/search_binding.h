/*
 * Declares the hook that registers the search screen's controller in a ControllerRegistry.
 */
#pragma once

#include "framework/core/controller.h"

class SearchBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
