#pragma once

#include <QString>

#include <chrono>

// Local date and time as "2024-05-01 14:03:07.512", with the microseconds appended when they
// are not zero ("2024-05-01 14:03:07.512345"), without a time zone. Drafts record their creation
// and change times in this form.
namespace TimeText {
QString format(std::chrono::system_clock::time_point time);
QString now();
} // namespace TimeText
