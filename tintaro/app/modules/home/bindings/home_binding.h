#pragma once

#include "framework/controller.h"

class HomeBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
