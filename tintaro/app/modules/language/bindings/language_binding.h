/*
 * Declares the binding that registers the language screen's controller in a registry.
 */
#pragma once

#include "framework/core/controller.h"

class LanguageBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
