#pragma once

#include "framework/controller.h"

class BookDetailBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override;
};
