#pragma once

#include "framework/controller.h"
#include "framework/locale.h"

#include <QFuture>

// Applies and stores the language the user picks on the language screen.
class LanguageController : public Controller
{
    Q_OBJECT
public:
    // Makes locale current on every screen, stores its language code and closes the language
    // screen. Completes once the store has answered.
    QFuture<void> updateLanguageMode(const Locale &locale);
};
