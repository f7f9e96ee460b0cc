#pragma once

#include <functional>

class QWidget;

// Runs rebuild each time widget is told that the language changed: a frame tells every widget of
// its window when its translations change locale. Bound to widget's lifetime.
void whenLanguageChanges(QWidget *widget, std::function<void()> rebuild);
