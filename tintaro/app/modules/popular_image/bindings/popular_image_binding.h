#pragma once

#include "framework/controller.h"

class PopularImageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
