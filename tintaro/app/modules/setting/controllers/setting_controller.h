#pragma once

#include "framework/core/controller.h"

// The settings screen keeps no state; its binding registers this controller all the same.
class SettingController : public Controller
{
    Q_OBJECT
};
