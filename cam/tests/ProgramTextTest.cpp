// The numbers of a program as written: for values of every size and sign, and every number of
// decimals, the text is what printf gives for the value rounded half away from zero to the decimals,
// with no negative zero.
#include <kw/Cam.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// printf's text of the value rounded to the decimals, "-0.00" read as "0.00".
std::string PrintfText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0;
    std::vector<char> text(400);
    std::snprintf(text.data(), text.size(), "%.*f", decimals, rounded);
    return text.data();
}

// The X word of the rapid move to a cut starting at (value, 1).
std::string WrittenX(double value, int decimals) {
    kw::cam::Cut cut;
    cut.path.closed = false;
    cut.path.vertices = {{value, 1.0, 0.0}, {value, 2.0, 0.0}};
    kw::cam::ProgramOptions options;
    options.decimals = decimals;
    const std::string program = kw::cam::WriteProgram({cut}, options);
    const std::size_t x = program.find("G00X"), y = program.find('Y', x);
    if (x == std::string::npos || y == std::string::npos)
        return "(no rapid move in " + program + ")";
    return program.substr(x + 4, y - x - 4);
}

TEST(ProgramText, NumbersAreWrittenAsPrintfWritesTheRoundedValue) {
    std::vector<double> values = {0.0,  -0.0,  0.00005,  -0.00005, 0.00004999, -0.00004999,
                                  0.5,  -0.5,  1.5,      2.5,      123.45675,  -98765.4321,
                                  1e14, -1e14, 4.5e15,   1e15,     9.87654e20, -3e70,
                                  1e80, 1e300, -1.7e308, 1e-300,   0.1,        0.7};
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 18);
    for (int i = 0; i < 2000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (int decimals : {0, 1, 2, 4, 6, 9})
        for (double value : values)
            EXPECT_EQ(WrittenX(value, decimals), PrintfText(value, decimals))
                << "value " << value << " at " << decimals << " decimals";
}

} // namespace
