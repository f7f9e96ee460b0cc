#pragma once

#include "framework/controller.h"

class SearchBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
