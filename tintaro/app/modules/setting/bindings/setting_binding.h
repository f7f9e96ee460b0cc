/*
 * Declares the hook that registers the settings screen's controller in a ControllerRegistry.
 */
#pragma once

#include "framework/core/controller.h"

class SettingBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
