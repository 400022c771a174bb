// Bracketed expressions in place of a number ("X[2 * 3]", "I[25 - [0.01 * SQRT[2]]]"): the
// arithmetic, functions and comparisons of the standard dialect, without parameters, which only a
// running machine knows.
#pragma once

#include <cstddef>
#include <string_view>

namespace kw::nc {

// Evaluates the expression that starts with the '[' at text[i] in cleaned text (upper case, no
// blanks) and moves i past its closing bracket. False, with i past whatever was taken, when the
// expression is malformed, refers to a parameter, nests too deeply or gives no finite number.
bool EvaluateExpression(std::string_view text, std::size_t& i, double& value);

} // namespace kw::nc
