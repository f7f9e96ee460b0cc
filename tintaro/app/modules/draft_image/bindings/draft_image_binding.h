#pragma once

#include "framework/controller.h"

class DraftImageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
