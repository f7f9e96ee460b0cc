#pragma once

#include "framework/controller.h"

class ColoringBookDetailBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
