// Text helpers of the INI store: bounded copies that never split a character, and the number forms
// of settings, independent of the process locale (a toolkit may change it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kw::ini {

// text cut to at most limit bytes, backing off to the start of a UTF-8 character.
std::string BoundedText(std::string_view text, std::size_t limit);

std::string FormatInteger(int value);   // "%d"
std::string FormatDouble(double value); // "%.10f"
int ParseInteger(const char* text);     // atoi's reading, clamped to the int range
double ParseDouble(const char* text);   // atof's reading of decimal text; 0 when it is not a number

} // namespace kw::ini
