#pragma once

#include "framework/core/translations.h"

// Every text that the application shows in the user's language, in English ("en_US") and
// Vietnamese ("vi_VN"), by key.
class AppTranslation
{
public:
    static const TranslationKeys &keys();
};
