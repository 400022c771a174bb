/*
 * Keeps the commands on a drawing as steps that can be played backward and forward. PrepareStep
 * runs before a command and notes the entity order and copies of the selected entities; RecordStep
 * or RevertStep runs after it and joins these with the drawing's history lists into one
 * HistoryStep. current_ is the index of the last step in effect, and -1 once all are undone.
 * Replay takes one side of a step out of the drawing and puts the other side in.
 */
#include "quadrel/HistoryManager.h"

#include "KwDxf.h"
#include "kw/EntityValues.h"
#include "kw/Text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quadrel {

namespace {

constexpr std::size_t kTextSize = kw::ValueBuffers::kTextSize;
constexpr std::size_t kNameSize = 260;

std::string Bounded(const char* text) {
    std::string copy(text);
    if (copy.size() > HistoryRecord::kMaximumTextLength)
        copy.resize(HistoryRecord::kMaximumTextLength);
    return copy;
}

// Reads one history list through the drawing's own cursor, which has to be put at the head before
// the first move. An entry whose parameters cannot be read is left out and the rest are still
// copied.
std::vector<HistoryRecord> CopyList(CKwDxf& drawing, CKwDxf::HistoryList list, kw::ValueBuffers& buffers) {
    std::vector<HistoryRecord> records;
    if (drawing.SetHistoryHeadPosition(list) == -1)
        return records;
    while (drawing.SetHistoryNextPosition(list) == 0) {
        char name[kNameSize] = {};
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        if (drawing.GetHistoryParams(list, name[0], type, id, count, selected) != 0)
            continue;
        // The drawing writes the name through a reference to its first character; the forced zero
        // at the end gives Bounded a place to stop.
        name[kNameSize - 1] = '\0';
        // The buffers are fitted to count before the read, so that the arrays have room for it.
        buffers.Fit(count);
        // The buffers serve all records in turn: without this, an entry that has no text would
        // take over the text of the one before.
        buffers.Text()[0] = '\0';
        unsigned int color = 0;
        drawing.GetHistoryValue(list, type, &color, buffers.Arrays(), buffers.Texts());
        buffers.Text()[kTextSize - 1] = '\0';
        HistoryRecord record;
        record.type = static_cast<std::int32_t>(type);
        record.count = static_cast<std::int32_t>(count);
        record.colorNumber = static_cast<std::int32_t>(color);
        record.identifier = static_cast<std::uint32_t>(id);
        record.name = Bounded(name);
        // All arrays are copied at full count, whatever the type uses; with a count of 0 they stay
        // empty.
        for (std::size_t array = 0; array < record.values.size() && count > 0; ++array)
            record.values[array].assign(buffers.a(static_cast<int>(array)),
                                        buffers.a(static_cast<int>(array)) + count);
        record.text = Bounded(buffers.Text());
        records.push_back(std::move(record));
    }
    return records;
}

// Builds an entity from its listed values, the way back for a record that has no exact copy. A
// record without values creates nothing.
void CreateFromRecord(CKwDxf& drawing, const HistoryRecord& record, kw::ValueBuffers& buffers) {
    if (record.count <= 0)
        return;
    auto count = static_cast<std::size_t>(record.count);
    buffers.Fit(count);
    for (std::size_t array = 0; array < record.values.size(); ++array)
        std::copy(record.values[array].begin(), record.values[array].end(),
                  buffers.a(static_cast<int>(array)));
    kw::CopyText(buffers.Text(), kTextSize, record.text);
    kw::CreateValues(drawing, &CKwDxf::CreateData, static_cast<unsigned int>(record.type),
                     static_cast<unsigned int>(record.colorNumber), record.identifier, buffers, false, true);
}

std::unordered_set<std::uint32_t> IdentifiersInDrawing(const CKwDxf& drawing) {
    std::unordered_set<std::uint32_t> identifiers;
    for (const CKwDxf::EntityMark& mark : drawing.EntityMarks())
        identifiers.insert(mark.id);
    return identifiers;
}

// Puts back what a step copied: exact copies first (each before its follower, when known), the
// values for whatever has no copy.
void Recreate(CKwDxf& drawing, const std::vector<EntityRecordCopy>& copies,
              const std::vector<std::uint32_t>& followers, const std::vector<HistoryRecord>& records,
              kw::ValueBuffers& buffers) {
    std::vector<const kw::dxf::Entity*> entities;
    std::vector<unsigned long> places;
    std::unordered_set<std::uint32_t> restored;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        entities.push_back(copies[i].get());
        // A forward replay passes no followers, so each place is 0. Backward, 0 marks an entity
        // that had no kept entity behind it.
        places.push_back(i < followers.size() ? followers[i] : 0);
        restored.insert(CKwDxf::RecordId(*copies[i]));
    }
    drawing.RestoreEntityRecords(entities.data(), places.data(), entities.size());
    // An entity that came back as an exact copy is passed over here, or it would be created a
    // second time from its values.
    for (const HistoryRecord& record : records)
        if (!restored.count(record.identifier))
            CreateFromRecord(drawing, record, buffers);
}

void Remove(CKwDxf& drawing, const std::vector<EntityRecordCopy>& copies,
            const std::vector<HistoryRecord>& records) {
    // Both sources are listed, since an entity may have only a record or only a copy; one that has
    // both gives its identifier twice.
    std::vector<unsigned long> ids;
    ids.reserve(records.size() + copies.size());
    for (const HistoryRecord& record : records)
        ids.push_back(record.identifier);
    for (const EntityRecordCopy& copy : copies)
        ids.push_back(CKwDxf::RecordId(*copy));
    // One pass for all, as deleting by identifier one at a time walks the drawing once each.
    drawing.RemoveEntityRecords(ids.data(), ids.size());
}

// The view is busy for the length of a replay, and idle again however the replay ends.
class BusyScope {
public:
    explicit BusyScope(IHistoryView& view) : view_(view) { view_.SetBusy(true); }
    ~BusyScope() {
        // The view is idle again before it is asked to repaint.
        view_.SetBusy(false);
        view_.RequestRepaint();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    IHistoryView& view_;
};

} // namespace

CHistoryManager::CHistoryManager() = default;
CHistoryManager::~CHistoryManager() = default;

// Has to run before the command changes the drawing. The order covers unselected entities too,
// since any of them may turn out to be the follower of a removed one.
void CHistoryManager::PrepareStep(const CKwDxf& drawing) {
    prepared_.clear();
    preparedOrder_.clear();
    std::vector<CKwDxf::EntityMark> marks = drawing.EntityMarks();
    preparedOrder_.reserve(marks.size());
    for (const CKwDxf::EntityMark& mark : marks)
        preparedOrder_.push_back({mark.id, mark.selected});
    prepared_ = drawing.CopyEntityRecords([](std::uint32_t, bool selected) { return selected; });
}

std::unique_ptr<HistoryStep> CHistoryManager::TakeStep(CKwDxf& drawing, IHistoryView& view) {
    auto step = std::make_unique<HistoryStep>();
    double position[6] = {};
    if (view.GetViewPosition(position))
        std::copy(position, position + 6, step->viewPosition);
    kw::ValueBuffers buffers;
    step->oldRecords = CopyList(drawing, CKwDxf::HistoryList::kOld, buffers);
    step->newRecords = CopyList(drawing, CKwDxf::HistoryList::kNew, buffers);

    std::unordered_set<std::uint32_t> present = IdentifiersInDrawing(drawing);
    // Each removed entity stood before the next entity of the old order that is still there.
    std::unordered_map<std::uint32_t, std::uint32_t> followers;
    std::uint32_t next = 0;
    // Read from the back, so that next is the nearest kept entity behind the entry. With the order
    // 1, 2, 3, 4 and the selected 2 and 3 deleted, 4 sets next to 4, and 3 and 2 both get follower
    // 4. Had the selected 4 gone as well, all three would get 0.
    for (auto entry = preparedOrder_.rbegin(); entry != preparedOrder_.rend(); ++entry) {
        bool kept = present.count(entry->identifier) != 0;
        if (entry->selected && !kept)
            followers[entry->identifier] = next;
        if (kept)
            next = entry->identifier;
    }
    for (EntityRecordCopy& copy : prepared_)
        if (std::uint32_t id = CKwDxf::RecordId(*copy); !present.count(id)) {
            // Both vectors grow together: Recreate pairs removedFollowers[i] with
            // removedEntities[i].
            step->removedFollowers.push_back(followers[id]);
            step->removedEntities.push_back(std::move(copy));
        }
    // What PrepareStep noted is used up, so each step needs a PrepareStep of its own.
    prepared_.clear();
    preparedOrder_.clear();
    step->referenceChanges = drawing.TakeReferenceChanges();
    std::unordered_set<std::uint32_t> created;
    for (const HistoryRecord& record : step->newRecords)
        created.insert(record.identifier);
    // Copied now, while the drawing holds the command's result, so that a redo can put back the
    // exact entities and not only their values.
    step->createdEntities =
        drawing.CopyEntityRecords([&created](std::uint32_t id, bool) { return created.count(id) != 0; });
    return step;
}

void CHistoryManager::RecordStep(CKwDxf& drawing, IHistoryView& view) {
    std::unique_ptr<HistoryStep> step = TakeStep(drawing, view);
    // A new command drops everything that could have been redone.
    steps_.erase(steps_.begin() + (current_ + 1), steps_.end());
    // With five steps and current_ at 2, steps 3 and 4 have just been dropped; the new one gets
    // index 3 and current_ follows it.
    steps_.push_back(std::move(step));
    current_ = static_cast<long>(steps_.size()) - 1;
    UpdateEnableStates();
}

void CHistoryManager::RevertStep(CKwDxf& drawing, IHistoryView& view) {
    // The step is taken as RecordStep takes it and replayed backward at once; the undo and redo
    // steps stay as they were.
    std::unique_ptr<HistoryStep> step = TakeStep(drawing, view);
    Replay(drawing, view, *step, false);
}

void CHistoryManager::Replay(CKwDxf& drawing, IHistoryView& view, const HistoryStep& step, bool forward) {
    BusyScope busy(view);
    view.SetViewPosition(step.viewPosition);
    kw::ValueBuffers buffers;
    if (forward) {
        // Removal comes first in both directions: a changed entity can stand on both sides of a
        // step under one identifier, and removing it later would take out what Recreate has just
        // put in.
        Remove(drawing, step.removedEntities, step.oldRecords);
        if (step.referenceChanges)
            drawing.ApplyReferenceChanges(*step.referenceChanges, true);
        Recreate(drawing, step.createdEntities, {}, step.newRecords, buffers);
    } else {
        Remove(drawing, step.createdEntities, step.newRecords);
        Recreate(drawing, step.removedEntities, step.removedFollowers, step.oldRecords, buffers);
        // Backward, the references are changed only once the old entities are back; forward,
        // before the new ones come in.
        if (step.referenceChanges)
            drawing.ApplyReferenceChanges(*step.referenceChanges, false);
    }
}

void CHistoryManager::Undo(CKwDxf& drawing, IHistoryView& view) {
    if (!steps_.empty() && current_ >= 0) {
        const HistoryStep& step = *steps_[static_cast<std::size_t>(current_)];
        --current_;
        // The position moves first, so that a failed replay cannot be undone a second time.
        Replay(drawing, view, step, false);
    }
    UpdateEnableStates();
}

void CHistoryManager::Redo(CKwDxf& drawing, IHistoryView& view) {
    if (!steps_.empty() && current_ + 1 < static_cast<long>(steps_.size())) {
        // Moves first here too, so that current_ names the step being replayed: from -1, the first
        // redo plays step 0.
        ++current_;
        Replay(drawing, view, *steps_[static_cast<std::size_t>(current_)], true);
    }
    UpdateEnableStates();
}

void CHistoryManager::UpdateEnableStates() {
    long count = static_cast<long>(steps_.size());
    // With three steps, current_ at 2 allows only undo, at 0 both, and at -1 only redo.
    undoEnabled_ = count > 0 && current_ >= 0;
    redoEnabled_ = count > 0 && current_ < count - 1;
}

} // namespace quadrel
