// The group pair primitives and the template matcher that fills every record from the file.
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "PendingRecord.h"
#include "Records.h"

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
    auto isStop = [&](int code) {
        return std::find(stopCodes.begin(), stopCodes.end(), code) != stopCodes.end();
    };
    const unsigned childrenBefore = m_childrenBefore;
    m_childrenBefore = 0;
    const GroupTemplate* handOver = m_handOver;
    m_handOver = nullptr;
    // A record starts on its first pair unless that pair is another record's code-0 pair, or a stop
    // code of this record that is not its start (a list that holds fewer records than it says).
    if (!useCurrent && GetGroupValueCode(file) != 0)
        return 0;
    if ((m_code == 0 && startCode != 0) || (m_code != startCode && isStop(m_code)))
        return 0;
    // The common record of the entity being read stays open while its kind is read, so that common
    // groups among the kind's groups still become its own.
    const bool isCommon = &record == m_openCommon;
    PendingRecord& pending = isCommon ? *m_commonPending : *m_pending;
    if (!isCommon)
        pending.Load(record, childrenBefore);
    const bool isKind = &record == m_openKind;
    const bool otherKind = isKind && &kind == &kOther;
    struct Committer {
        PendingRecord* pending;
        GroupRecord& record;
        TextStorage& storage;
        ~Committer() {
            if (pending)
                pending->Commit(record, storage);
        }
    } commit{isCommon ? nullptr : &pending, record, *m_storage};

    // The free slot at or after `from` that holds this code within the range read, or -1.
    auto find = [&](int code, int from) {
        int slot = pending.FreeSlot(kind, code, firstSlot + from);
        return slot >= 0 && slot < firstSlot + count ? slot - firstSlot : -1;
    };

    auto set = [&](int slot) {
        if (m_value.size() > kMaxValueLength)
            pending.SetLong(slot, m_code, m_value);
        else
            pending.Set(slot, m_value);
    };
    int cursor = 0;
    for (bool first = true;; first = false) {
        if (!first && GetGroupValueCode(file) != 0)
            return 0;
        const int code = m_code;
        if (code == 0 && (!first || startCode != 0))
            return 0;
        if (int slot = find(code, cursor); slot >= 0) {
            set(firstSlot + slot);
            cursor = slot + 1;
            continue;
        }
        // The entity's own subclass marker belongs to its common part even where a program writes it
        // after the layer: taken as the end of the common part, it would fill the kind record's marker
        // slot and push out the kind's own marker ("AcDbSpline"), which readers of the saved file need.
        bool commonMarker = &kind == &kCommon && code == 100 && m_value == "AcDbEntity";
        if (!first && isStop(code) && !commonMarker)
            return 0;
        if (code == kind.skipCode && !m_value.empty() && m_value[0] == '{') {
            // An application-defined group is kept whole, from its opening pair ("{ACAD_REACTORS") to
            // its closing pair ("}"); one cut off by the next record's code-0 pair ends there and leaves
            // that pair current.
            pending.Extra(code, m_value);
            do {
                if (GetGroupValueCode(file) != 0 || m_code == 0)
                    return 0;
                pending.Extra(m_code, m_value);
            } while (m_code != kind.skipCode);
            continue;
        }
        // A common group among the kind's groups (a program that writes the layer after the kind's
        // subclass marker) is the entity's, for the queries, while the entity has none.
        if (isKind && m_openCommon && (!otherKind || pending.OnlyMarkersInserted())) {
            int slot = m_commonPending->FreeSlot(kCommon, code, 0);
            if (slot >= 0) {
                m_commonPending->Set(slot, m_value);
                m_commonPending->Elsewhere(slot);
                pending.CommonSlot(slot);
                continue;
            }
        }
        if (int slot = find(code, 0); slot >= 0) {
            set(firstSlot + slot);
            continue;
        }
        // A group that the next record of this one takes and this one cannot ends this one.
        if (!first && handOver && handOver->FindSlotFrom(code, 0) >= 0)
            return 0;
        pending.NoteInsertedCode(code);
        pending.Extra(code, m_value);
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
