/*
 * Declares the binding that supplies the newest pictures' controller.
 */
#pragma once

#include "framework/core/controller.h"

class NewestImageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
