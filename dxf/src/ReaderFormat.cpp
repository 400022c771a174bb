// The group pair primitives and the template matcher that fills every record from the file.
#include "KwDxf.h"
#include "LineReaderPair.h"
#include "PendingRecord.h"

#include <algorithm>
#include <cstring>

using namespace kw::dxf;

namespace {
// Codes are held well inside the int range, so no parsed code ever equals kNeverCode.
constexpr int kLargestCode = 999999999;

// Any pair the one-step reader leaves: codes with a sign or blanks after them, pairs across the
// buffer's end, long lines, the end of the file. Kept apart so that the common pair costs no more
// than its own reading.
int ReadAnyPair(LineReader& file, int& code, std::string_view& value) {
    std::string_view codeLine;
    bool read = file.ReadLine(codeLine);
    // The code is taken before the value line is read: reading on may move the buffer under it.
    int parsed = read ? std::clamp(TextToInteger(codeLine), -kLargestCode, kLargestCode) : 0;
    if (!read || !file.ReadLine(value)) {
        // At the end of the file the current pair becomes the end-of-file pair, so that no reader
        // takes the last pair again for the start of one more record.
        value = "EOF";
        code = 0;
        return -1;
    }
    code = parsed;
    return 0;
}
} // namespace

int CKwDxf::GetLineCode(std::string_view& line, LineReader& file) {
    return file.ReadLine(line) ? 0 : -1;
}

int CKwDxf::GetAnyGroupValueCode(LineReader& file) {
    return ReadAnyPair(file, m_code, m_value);
}

int CKwDxf::IsEndSection(int code, const char* value) {
    return code == 0 && std::strcmp(value, "ENDSEC") == 0;
}

int CKwDxf::IsEOF(int code, const char* value) {
    return code == 0 && std::strcmp(value, "EOF") == 0;
}

bool CKwDxf::CurrentIs(int code, std::string_view value) const {
    return m_code == code && m_value == value;
}

int CKwDxf::GetValueType(unsigned short code) {
    auto in = [code](int low, int high) { return code >= low && code <= high; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return 4;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return 1;
    if (in(90, 99) || in(420, 429) || in(440, 449) || code == 1071)
        return 2;
    if (in(450, 459))
        return 3;
    if (in(290, 299))
        return 0;
    if (in(300, 309))
        return 6;
    return 5;
}

int CKwDxf::ReadCommonFormat(GroupRecord& record, LineReader& file, bool useCurrent, int startCode,
                             std::initializer_list<int> stopCodes, int firstSlot, int slotCount) {
    if (CurrentIs(0, "ENDSEC") || record.Template() == nullptr)
        return 0;
    const GroupTemplate& kind = *record.Template();
    firstSlot = std::clamp(firstSlot, 0, kind.count);
    int count = slotCount < 0 ? kind.count - firstSlot : std::min(slotCount, kind.count - firstSlot);
    if (count <= 0)
        return 0;
    // A part that starts on another record's code-0 pair finds none of its groups: the record keeps
    // its block untouched (a polyline without the groups after its vertices).
    if (m_code == 0 && startCode != 0)
        return 0;
    PendingRecord& pending = *m_pending;
    pending.Load(record);
    auto value = [this] { return m_value; };
    auto isStop = [&](int code) {
        return std::find(stopCodes.begin(), stopCodes.end(), code) != stopCodes.end();
    };
    struct Committer {
        PendingRecord& pending;
        GroupRecord& record;
        TextStorage& storage;
        ~Committer() { pending.Commit(record, storage); }
    } commit{pending, record, m_storage};

    // The slot at or after `from` that holds this code within the range read, or -1.
    auto find = [&kind, firstSlot, count](int code, int from) {
        int slot = kind.FindSlotFrom(code, firstSlot + from);
        return slot >= 0 && slot < firstSlot + count ? slot - firstSlot : -1;
    };

    int cursor = 0;
    if (useCurrent && m_code == startCode) {
        int slot = find(m_code, 0);
        if (slot >= 0) {
            pending.Set(firstSlot + slot, value());
            cursor = slot == count - 1 ? 0 : slot + 1;
        }
    }
    if (m_code == 0 && startCode != 0)
        return 0;
    for (;;) {
        if (GetGroupValueCode(file) != 0)
            return 0;
        if (m_code == 0 && CurrentIs(0, "ENDSEC"))
            return 0;
        if (int slot = find(m_code, cursor); slot >= 0) {
            pending.Set(firstSlot + slot, value());
            if (slot == count - 1)
                return 0;
            cursor = slot + 1;
            continue;
        }
        // The entity's own subclass marker belongs to its common part even where a program writes it
        // after the layer: taken as the end of the common part, it would fill the kind record's marker
        // slot and push out the kind's own marker ("AcDbSpline"), which readers of the saved file need.
        bool commonMarker = &kind == &kCommon && m_code == 100 && value() == "AcDbEntity";
        if (m_code == 0 || (isStop(m_code) && !commonMarker))
            return 0;
        if (m_code == kind.skipCode) {
            // An application-defined group is dropped from its opening pair ("{ACAD_REACTORS") to its
            // closing pair ("}"), however many pairs it holds: a fixed count would drop the record's
            // own groups after a group of two reactors (its subclass marker, say). A group cut off by
            // the next record's code-0 pair ends there and leaves that pair current.
            if (!m_value.empty() && m_value[0] == '{') {
                do {
                    if (GetGroupValueCode(file) != 0 || m_code == 0)
                        return 0;
                } while (m_code != kind.skipCode);
            }
            m_code = kind.skipCode;
            continue;
        }
        for (int slot = find(m_code, 0); slot >= 0 && slot < cursor;
             slot = kind.nextSlot[firstSlot + slot] - firstSlot)
            if (!pending.IsPresent(firstSlot + slot)) {
                pending.Set(firstSlot + slot, value());
                break;
            }
    }
}

int CKwDxf::ReadTables_Symbols(GroupRecord& record, LineReader& file, bool useCurrent, int startCode) {
    if (CurrentIs(0, "ENDTAB") || record.Template() == nullptr)
        return 0;
    const GroupTemplate& kind = *record.Template();
    const int count = kind.count;
    PendingRecord& pending = *m_pending;
    pending.Load(record);
    auto value = [this] { return m_value; };
    struct Committer {
        PendingRecord& pending;
        GroupRecord& record;
        TextStorage& storage;
        ~Committer() { pending.Commit(record, storage); }
    } commit{pending, record, m_storage};

    int cursor = 0;
    if (useCurrent && m_code == startCode) {
        if (int slot = kind.FindSlotFrom(m_code, 0); slot >= 0) {
            pending.Set(slot, value());
            cursor = slot == count - 1 ? 0 : slot + 1;
        }
    }
    if (m_code == 0 && startCode != 0)
        return 0;
    for (;;) {
        if (GetGroupValueCode(file) != 0)
            return -1;
        if (CurrentIs(0, "ENDTAB"))
            return 0;
        if (CurrentIs(0, "ENDSEC"))
            return -1;
        if (int slot = kind.FindSlotFrom(m_code, cursor); slot >= 0) {
            pending.Set(slot, value());
            if (slot == count - 1)
                return 0;
            cursor = slot + 1;
            continue;
        }
        if (m_code == 0)
            return 0;
        for (int slot = kind.FindSlotFrom(m_code, 0); slot >= 0 && slot < cursor; slot = kind.nextSlot[slot])
            if (!pending.IsPresent(slot)) {
                pending.Set(slot, value());
                break;
            }
    }
}

int CKwDxf::FindEndSection(LineReader& file) {
    if (m_code == 0)
        return 0;
    while (GetGroupValueCode(file) == 0)
        if (m_code == 0)
            return 0;
    return 0;
}
