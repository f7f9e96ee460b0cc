/*
 * Declares the binding that registers the book page's controller.
 */
#pragma once

#include "framework/core/controller.h"

class BookDetailBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
