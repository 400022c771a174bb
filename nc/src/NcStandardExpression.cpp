/*
 * Evaluates a bracketed expression straight from the text by recursive descent, with no syntax
 * tree in between. EvaluateExpression starts a parser at the '[', and the parser goes down through
 * the operator levels to signs and then to a number, a function or an inner bracket, computing on
 * the way back up. The methods share one read position and one failure flag; once the flag is set,
 * the operator loops stop and the result is refused. A parser serves a single expression.
 */
#include "NcStandardExpression.h"
#include "kw/PlaneGeometry.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace kw::nc {

namespace {

// Brackets nested deeper than this are not a program: the bound keeps the recursion small.
constexpr int kMaxDepth = 32;

class ExpressionParser {
public:
    ExpressionParser(std::string_view text, std::size_t position) : m_text(text), m_position(position) {}

    bool Bracketed(double& value) {
        // Brackets of function arguments count towards the depth too, and the 33rd one open at
        // once fails. A failure leaves m_depth raised, which does no harm because m_ok already
        // ends the parse.
        if (!Take('[') || ++m_depth > kMaxDepth)
            return Fail();
        value = Binary(0);
        --m_depth;
        return Take(']') && m_ok;
    }

    std::size_t Position() const { return m_position; }

private:
    // Operators from the lowest precedence to the highest.
    static constexpr int kLevels = 5;

    bool Fail() {
        m_ok = false;
        return false;
    }

    bool Take(char c) {
        if (m_position < m_text.size() && m_text[m_position] == c) {
            ++m_position;
            return true;
        }
        return false;
    }

    bool TakeWord(std::string_view word) {
        // substr throws when its start lies past the end, so m_position must not exceed the text
        // size. Near the end it returns a shorter piece, which simply does not match.
        if (m_text.substr(m_position, word.size()) != word)
            return false;
        m_position += word.size();
        return true;
    }

    // The operator at the position on the given level, taken; '\0' when there is none.
    char TakeOperator(int level) {
        switch (level) {
        case 0:
            if (TakeWord("AND"))
                return '&';
            if (TakeWord("XOR"))
                return '^';
            if (TakeWord("OR"))
                return '|';
            return '\0';
        case 1:
            // GE and LE get the letters 'g' and 'l' because each operator is passed on to Apply as
            // one character.
            for (auto [word, code] :
                 {std::pair{"EQ", '='}, {"NE", '!'}, {"GT", '>'}, {"GE", 'g'}, {"LT", '<'}, {"LE", 'l'}})
                if (TakeWord(word))
                    return code;
            return '\0';
        case 2:
            if (Take('+'))
                return '+';
            if (Take('-'))
                return '-';
            return '\0';
        case 3:
            if (m_text.substr(m_position, 2) != "**" && Take('*'))
                return '*';
            if (Take('/'))
                return '/';
            if (TakeWord("MOD"))
                return '%';
            return '\0';
        default:
            return TakeWord("**") ? 'p' : '\0';
        }
    }

    static double Apply(char op, double a, double b) {
        switch (op) {
        case '&':
            return (a != 0.0 && b != 0.0) ? 1.0 : 0.0;
        case '|':
            return (a != 0.0 || b != 0.0) ? 1.0 : 0.0;
        case '^':
            return ((a != 0.0) != (b != 0.0)) ? 1.0 : 0.0;
        case '=':
            return a == b ? 1.0 : 0.0;
        case '!':
            return a != b ? 1.0 : 0.0;
        case '>':
            return a > b ? 1.0 : 0.0;
        case 'g':
            return a >= b ? 1.0 : 0.0;
        case '<':
            return a < b ? 1.0 : 0.0;
        case 'l':
            return a <= b ? 1.0 : 0.0;
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '/':
            return a / b;
        case '%':
            // The result takes the sign of the left operand: -7 MOD 3 gives -1.
            return std::fmod(a, b);
        default:
            return std::pow(a, b);
        }
    }

    // Reads operands from the next higher level and joins them left to right, so [1+2*3] adds 1 to
    // a finished 6, and [2**3**2] is 8**2 = 64. Operators on one level have equal rank: [1OR0AND0]
    // is (1 OR 0) AND 0 = 0.
    double Binary(int level) {
        if (level == kLevels)
            return Unary();
        double value = Binary(level + 1);
        while (m_ok) {
            char op = TakeOperator(level);
            if (op == '\0')
                break;
            value = Apply(op, value, Binary(level + 1));
        }
        return value;
    }

    // Each '-' flips the sign and '+' keeps it, so --5 is 5. Signs bind tighter than any operator:
    // [-2**2] is (-2)**2 = 4.
    double Unary() {
        bool negative = false;
        while (m_position < m_text.size() && (m_text[m_position] == '-' || m_text[m_position] == '+'))
            negative = (m_text[m_position++] == '-') != negative;
        double value = Primary();
        return negative ? -value : value;
    }

    double Primary() {
        double value = 0.0;
        if (m_position < m_text.size() && m_text[m_position] == '[') {
            // The result can be dropped. Most failures inside are held in m_ok; a missing inner
            // ']' is not, but then the text here is neither an operator nor ']', so the enclosing
            // bracket fails at the same place.
            Bracketed(value);
            return value;
        }
        // The '#' of a parameter is neither a bracket nor a capital letter, so it reaches Number
        // and is refused there.
        if (m_position < m_text.size() && m_text[m_position] >= 'A' && m_text[m_position] <= 'Z')
            return Function();
        if (!Number(value))
            Fail();
        return value;
    }

    double Function() {
        static constexpr std::pair<const char*, double (*)(double)> kFunctions[] = {
            {"ABS", [](double x) { return std::fabs(x); }},
            {"ACOS", [](double x) { return std::acos(x) / kRadiansPerDegree; }},
            {"ASIN", [](double x) { return std::asin(x) / kRadiansPerDegree; }},
            {"COS", [](double x) { return std::cos(x * kRadiansPerDegree); }},
            {"EXP", [](double x) { return std::exp(x); }},
            {"FIX", [](double x) { return std::floor(x); }},
            {"FUP", [](double x) { return std::ceil(x); }},
            {"LN", [](double x) { return std::log(x); }},
            {"ROUND", [](double x) { return std::round(x); }},
            {"SIN", [](double x) { return std::sin(x * kRadiansPerDegree); }},
            {"SQRT", [](double x) { return std::sqrt(x); }},
            {"TAN", [](double x) { return std::tan(x * kRadiansPerDegree); }},
        };
        double argument = 0.0;
        // The '/' belongs to the function and is not a division: ATAN[1]/[-1] is 135, and
        // ATAN[1]/[1]/3 is 45/3 = 15.
        if (TakeWord("ATAN")) { // ATAN[y]/[x], in degrees
            double x = 0.0;
            if (!Bracketed(argument) || !Take('/') || !Bracketed(x))
                return Fail();
            return std::atan2(argument, x) / kRadiansPerDegree;
        }
        for (const auto& [name, function] : kFunctions)
            if (TakeWord(name)) {
                if (!Bracketed(argument))
                    return Fail();
                return function(argument);
            }
        // Fail() returns false, which becomes 0.0 here; the caller learns of the failure only
        // through m_ok.
        return Fail();
    }

    // Takes the whole run of digits and points first and then demands that the conversion use all
    // of it, so 1.2.3 fails instead of reading as 1.2. Signs are left to Unary.
    bool Number(double& value) {
        std::size_t begin = m_position;
        while (m_position < m_text.size() &&
               ((m_text[m_position] >= '0' && m_text[m_position] <= '9') || m_text[m_position] == '.'))
            ++m_position;
        if (m_position == begin)
            return false;
        auto result = std::from_chars(m_text.data() + begin, m_text.data() + m_position, value,
                                      std::chars_format::fixed);
        return result.ec == std::errc() && result.ptr == m_text.data() + m_position;
    }

    std::string_view m_text;
    std::size_t m_position;
    int m_depth = 0;
    bool m_ok = true;
};

} // namespace

bool EvaluateExpression(std::string_view text, std::size_t& i, double& value) {
    ExpressionParser parser(text, i);
    bool read = parser.Bracketed(value);
    i = parser.Position();
    // Dividing by zero or taking the root of a negative number does not set the failure flag, so a
    // result that ends up infinite or NaN is refused here. On failure value may still have been
    // overwritten.
    return read && std::isfinite(value);
}

} // namespace kw::nc
