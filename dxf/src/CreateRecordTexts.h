// Texts of created and copied records: numbers are formatted the way the drawing has always written
// what it makes ("%.7f" for coordinates and reals, "%.13f" for spline data, "%d" for integers), and a
// record's slots are set in one step so that its text block is built once.
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kw::dxf::create {

std::string FormatReal(double value);
std::string FormatSplineReal(double value);
std::string FormatInteger(long long value);

// The slot of the occurrence-th slot with this code in a template; the templates are fixed tables, so
// a missing slot is a programming error that shows as a text that is never set.
int SlotOf(const GroupTemplate& kind, int code, int occurrence = 0);

// One group of a record being made: the occurrence-th slot of its code, and its text.
struct CodeText {
    int code;
    std::string text;
    int occurrence = 0;
};

// Slot texts collected for one record.
class RecordTexts {
public:
    RecordTexts() = default;
    // The texts of these groups of a record of the template.
    RecordTexts(const GroupTemplate& kind, std::initializer_list<CodeText> texts) {
        for (const CodeText& text : texts)
            SetCode(kind, text.code, text.text, text.occurrence);
    }
    void Set(int slot, std::string text);
    bool Empty() const { return m_texts.empty(); }
    void SetCode(const GroupTemplate& kind, int code, std::string text, int occurrence = 0) {
        Set(SlotOf(kind, code, occurrence), std::move(text));
    }
    // The record holds exactly the collected slots.
    void AssignTo(GroupRecord& record, TextStorage& storage) const;
    // The collected slots replace theirs; the record's other present slots keep their texts.
    void ReplaceIn(GroupRecord& record, TextStorage& storage) const;

private:
    // The record holds exactly the given texts and the collected ones.
    void AssignWith(std::vector<SlotText> texts, GroupRecord& record, TextStorage& storage) const;
    std::vector<std::pair<int, std::string>> m_texts;
};

// A count or flags value packed as a double, truncated toward zero; values outside the int range
// (and NaN) cannot be counts and give 0.
int TruncatedInteger(double value);

// The number of a slot with the standard library's atof meaning, 0 when the slot is absent.
double RealOfCode(const GroupRecord& record, int code, int occurrence = 0);

// What an entity made from another (its offset, the pieces it explodes into) takes from it: its colour
// number, -1 (no colour group: ByLayer) when it has none, and its layer, "0" (the layer every drawing has)
// when it names none.
int InheritedColor(const Entity& source);
std::string InheritedLayer(const Entity& source);

} // namespace kw::dxf::create
