// The program text of the cuts, in the machine dialect (every block starts with its two-digit G word,
// no other words) or the standard one (G0/G1/G2/G3 with spaced words, units, a comment header and
// the program end).
#include "ProgramText.h"

#include "PathGeometry.h"
#include "PercentProgress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace kw::cam {

namespace {

// Numbers as written: rounded to the decimals, with no negative zero.
class NumberFormat {
public:
    explicit NumberFormat(int decimals)
        : decimals_(std::clamp(decimals, 0, 9)), scale_(std::pow(10.0, decimals_)) {}

    double Unit() const { return 1.0 / scale_; }
    double Rounded(double value) const {
        const double rounded = std::round(value * scale_) / scale_;
        return rounded == 0.0 ? 0.0 : rounded;
    }
    // The rounded value's digits come straight from the whole number of last places it holds; below
    // 2^52 last places that is exactly what printing the rounded double to the decimals gives.
    void Append(std::string& text, double value) const {
        char digits[kLongestNumber];
        const double places = std::round(value * scale_);
        if (!(std::fabs(places) < kExactPlaces)) {
            const auto written = std::to_chars(digits, digits + sizeof digits, Rounded(value),
                                               std::chars_format::fixed, decimals_);
            text.append(digits, written.ptr);
            return;
        }
        const bool negative = places < 0.0;
        auto whole = static_cast<unsigned long long>(std::fabs(places));
        // Digits from the last place backward: the decimals, the point, the whole units.
        char* end = digits + sizeof digits;
        char* at = end;
        for (int place = 0; place < decimals_; ++place, whole /= 10)
            *--at = static_cast<char>('0' + whole % 10);
        if (decimals_ > 0)
            *--at = '.';
        do {
            *--at = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole > 0);
        if (negative)
            *--at = '-';
        text.append(at, end);
    }

private:
    static constexpr double kExactPlaces = 1e15;
    // The largest double written in full: 309 digits, a sign, the point and 9 decimals.
    static constexpr std::size_t kLongestNumber = 330;
    int decimals_;
    double scale_;
};

// The text of a program, kept whole, or written to a file a part at a time when given one.
class ProgramWriter {
public:
    ProgramWriter(const ProgramOptions& options, std::FILE* file)
        : options_(options), number_(options.decimals), file_(file) {}

    // False when the file could not take the text. progress hears of the cuts written.
    bool Write(const std::vector<Cut>& cuts, const kw::Progress& progress = {}) {
        PercentProgress written(progress, cuts.size());
        Header();
        for (const Cut& cut : cuts) {
            WriteCut(cut.path);
            if (text_.size() >= kFilePart)
                Flush();
            written.Step();
        }
        Footer();
        Flush();
        written.End();
        return written_;
    }

    std::string& Text() { return text_; }

private:
    // How much text gathers before it goes to the file.
    static constexpr std::size_t kFilePart = 1 << 20;

    void Flush() {
        if (file_ == nullptr)
            return;
        written_ = written_ && std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
        text_.clear();
    }

    bool Standard() const { return options_.dialect == Dialect::Standard; }

    void Header() {
        if (Standard()) {
            Line("%");
            Line("(" + CommentText("quadrel-cli dxf2nc " + options_.source) + ")");
            char settings[256];
            std::snprintf(settings, sizeof settings, "(tool radius %g, lead %g, decimals %d)",
                          options_.toolRadius, options_.lead, options_.decimals);
            Line(settings);
            Line("G90");
            Line(options_.inches ? "G20" : "G21");
        } else {
            Line("G90");
        }
    }

    void Footer() {
        if (Standard()) {
            Line("M30");
            Line("%");
        }
    }

    // A comment cannot hold parentheses or line ends.
    static std::string CommentText(std::string text) {
        for (char& c : text)
            if (c == '(' || c == ')' || c == '\n' || c == '\r' || c == ';')
                c = ' ';
        return text;
    }

    void WriteCut(const Path& path) {
        const Point start = VertexPoint(path.vertices.front());
        Move(Standard() ? "G0" : "G00", start, false);
        for (std::size_t i = 0; i < SegmentCount(path); ++i) {
            const double bulge = path.vertices[i].bulge;
            Point centre;
            double radius;
            if (std::fabs(bulge) <= 1.0 ||
                !SegmentArc(VertexPoint(path.vertices[i]), SegmentEnd(path, i), bulge, centre, radius)) {
                Segment(SegmentEnd(path, i), bulge);
                continue;
            }
            // An arc over half a turn is written as its two halves: its short chord would otherwise
            // let the rounding of its ends move its far side by many times the written precision.
            const double half = std::tan(std::atan(bulge) / 2.0);
            Segment(SegmentMidpoint(path, i), half);
            Segment(SegmentEnd(path, i), half);
        }
    }

    void Segment(Point end, double bulge) {
        const Point from{number_.Rounded(at_.x), number_.Rounded(at_.y)};
        const Point to{number_.Rounded(end.x), number_.Rounded(end.y)};
        // A move that the written precision cannot tell from standing still is left out: an arc
        // with equal ends would be read as a whole circle.
        if (from.x == to.x && from.y == to.y)
            return;
        Point centre;
        double radius;
        // An arc that the written precision cannot tell from its chord is written as the chord.
        const double sagitta = std::fabs(bulge) * Distance(from, to) / 2.0;
        if (sagitta < number_.Unit() / 2.0 || !SegmentArc(from, to, bulge, centre, radius)) {
            Move(Standard() ? "G1" : "G01", end, true);
            return;
        }
        const Point offset = CentreOffset(from, to, centre);
        const bool clockwise = bulge < 0;
        text_ += Standard() ? (clockwise ? "G2" : "G3") : (clockwise ? "G02" : "G03");
        Word('X', end.x);
        Word('Y', end.y);
        Word('I', offset.x);
        Word('J', offset.y);
        EndCuttingBlock();
        at_ = end;
    }

    // The written centre offset (I, J) from the written start: of the written numbers around the true
    // offset, the one that puts the written end closest to the radius the offset states, so that a
    // reader finds the same radius at both ends.
    Point CentreOffset(Point from, Point to, Point centre) const {
        const double unit = number_.Unit();
        const Point rounded{number_.Rounded(centre.x - from.x), number_.Rounded(centre.y - from.y)};
        Point best = rounded;
        double bestMismatch = std::numeric_limits<double>::infinity();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Point offset{number_.Rounded(rounded.x + dx * unit),
                                   number_.Rounded(rounded.y + dy * unit)};
                const Point written{from.x + offset.x, from.y + offset.y};
                const double mismatch = std::fabs(Distance({0.0, 0.0}, offset) - Distance(written, to)) +
                                        Distance(written, centre);
                if (mismatch < bestMismatch) {
                    bestMismatch = mismatch;
                    best = offset;
                }
            }
        return best;
    }

    // Blocks are written straight into the text, a word at a time.
    void Move(const char* code, Point to, bool cutting) {
        text_ += code;
        Word('X', to.x);
        Word('Y', to.y);
        if (cutting)
            EndCuttingBlock();
        else
            text_ += '\n';
        at_ = to;
    }

    // The feed rate goes with the first cutting move.
    void EndCuttingBlock() {
        if (Standard() && options_.feed > 0.0 && !feedWritten_) {
            char feed[64];
            std::snprintf(feed, sizeof feed, " F%g", options_.feed);
            text_ += feed;
            feedWritten_ = true;
        }
        text_ += '\n';
    }

    void Word(char letter, double value) {
        if (Standard())
            text_ += ' ';
        text_ += letter;
        number_.Append(text_, value);
    }

    void Line(const std::string& line) {
        text_ += line;
        text_ += '\n';
    }

    const ProgramOptions& options_;
    NumberFormat number_;
    std::FILE* file_;
    bool written_ = true;
    std::string text_;
    Point at_{0.0, 0.0};
    bool feedWritten_ = false;
};

} // namespace

std::string WriteProgram(const std::vector<Cut>& cuts, const ProgramOptions& options) {
    ProgramWriter writer(options, nullptr);
    writer.Write(cuts);
    return std::move(writer.Text());
}

bool WriteProgramTo(std::FILE* file, const std::vector<Cut>& cuts, const ProgramOptions& options,
                    const kw::Progress& progress) {
    return ProgramWriter(options, file).Write(cuts, progress);
}

} // namespace kw::cam
