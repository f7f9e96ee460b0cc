#pragma once

#include "framework/controller.h"

class ColoringBookBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
