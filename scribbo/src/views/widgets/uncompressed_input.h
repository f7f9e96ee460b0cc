#pragma once

namespace scribbo {

// Keeps Qt from merging mouse, touch and tablet moves that arrive faster than the event loop
// takes them, for as long as an instance lives: a stroke keeps every point the pointer passed.
// The settings are the application's; the last instance to go puts back what was there before.
class UncompressedInput
{
public:
    UncompressedInput();
    ~UncompressedInput();
    UncompressedInput(const UncompressedInput &) = delete;
    UncompressedInput &operator=(const UncompressedInput &) = delete;
};

} // namespace scribbo
