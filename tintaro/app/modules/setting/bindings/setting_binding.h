#pragma once

#include "framework/controller.h"

class SettingBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
