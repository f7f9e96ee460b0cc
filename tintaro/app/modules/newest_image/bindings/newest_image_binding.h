#pragma once

#include "framework/controller.h"

class NewestImageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
