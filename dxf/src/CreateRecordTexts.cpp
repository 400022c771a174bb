#include "CreateRecordTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kw::dxf::create {

namespace {

// Fixed notation with the given number of decimals, as printf's "%.7f" and "%.13f" give it (to_chars
// rounds the same way and is many times faster, which an explode of many splines feels). The largest
// double needs 309 digits before the point.
constexpr std::size_t kFormatCapacity = 400;

std::string Format(double value, int decimals) {
    char text[kFormatCapacity];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return std::string();
    return std::string(text, end);
}

} // namespace

std::string FormatReal(double value) {
    return Format(value, 7);
}

std::string FormatSplineReal(double value) {
    return Format(value, 13);
}

std::string FormatInteger(long long value) {
    return std::to_string(value);
}

int SlotOf(const GroupTemplate& kind, int code, int occurrence) {
    return kind.FindSlot(code, occurrence);
}

void RecordTexts::Set(int slot, std::string text) {
    if (slot < 0)
        return;
    for (auto& entry : m_texts) {
        if (entry.first == slot) {
            entry.second = std::move(text);
            return;
        }
    }
    m_texts.emplace_back(slot, std::move(text));
}

void RecordTexts::AssignTo(GroupRecord& record, TextStorage& storage) const {
    AssignWith({}, record, storage);
}

void RecordTexts::ReplaceIn(GroupRecord& record, TextStorage& storage) const {
    std::vector<SlotText> kept;
    int present = record.PresentCount();
    kept.reserve(static_cast<std::size_t>(present) + m_texts.size());
    for (int index = 0; index < present; ++index) {
        int slot = record.PresentSlot(index);
        bool replaced =
            std::any_of(m_texts.begin(), m_texts.end(), [&](const auto& e) { return e.first == slot; });
        if (!replaced)
            kept.push_back({slot, record.PresentValue(index)});
    }
    AssignWith(std::move(kept), record, storage);
}

void RecordTexts::AssignWith(std::vector<SlotText> texts, GroupRecord& record, TextStorage& storage) const {
    texts.reserve(texts.size() + m_texts.size());
    for (const auto& entry : m_texts)
        if (entry.first < record.Count())
            texts.push_back({entry.first, entry.second});
    std::sort(texts.begin(), texts.end(),
              [](const SlotText& a, const SlotText& b) { return a.slot < b.slot; });
    record.Assign(storage, texts.data(), static_cast<int>(texts.size()));
}

int TruncatedInteger(double value) {
    if (!(std::fabs(value) < static_cast<double>(std::numeric_limits<int>::max())))
        return 0;
    return static_cast<int>(value);
}

double RealOfCode(const GroupRecord& record, int code, int occurrence) {
    int slot = record.FindSlot(code, occurrence);
    return slot < 0 ? 0 : record.RealValue(slot);
}

int InheritedColor(const Entity& source) {
    // A source without a colour group is ByLayer; -1 writes no group, so the copy stays ByLayer too
    // (a 0 would make it ByBlock).
    return source.m_common.IsPresent(kCommonColor) ? TextToInteger(source.m_common.Value(kCommonColor)) : -1;
}

std::string InheritedLayer(const Entity& source) {
    std::string_view layer;
    if (!source.m_common.FindValue(kCommonLayer, layer) || layer.empty())
        return "0";
    return std::string(layer);
}

} // namespace kw::dxf::create
