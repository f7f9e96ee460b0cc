#pragma once

#include "framework/core/controller.h"
#include "framework/core/locale.h"

// Applies and stores the language the user picks on the language screen.
class LanguageController : public Controller
{
    Q_OBJECT
public:
    // Makes locale current on every screen, stores its language code and, once the store has
    // answered, closes the language screen.
    void updateLanguageMode(const Locale &locale);
};
