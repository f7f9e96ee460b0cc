#pragma once

#include "framework/controller.h"

class LanguageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
