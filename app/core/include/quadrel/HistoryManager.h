// Undo and redo of one drawing view: after every editing command the entities it removed and
// created are copied into a step, and undo or redo replays a step by deleting and re-creating
// entities by identifier.
#pragma once

#include "KwDxf.h"
#include "kw/EntityValues.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quadrel {

// What the history asks of its view while it replays a step.
class IHistoryView {
public:
    virtual ~IHistoryView() = default;
    // The control's view position (x0, y0, z0, x1, y1, z1); false when there is none.
    virtual bool GetViewPosition(double position[6]) = 0;
    virtual void SetViewPosition(const double position[6]) = 0;
    // Busy while a step is replayed (the cursor shows it), idle again afterwards.
    virtual void SetBusy(bool busy) = 0;
    virtual void RequestRepaint() = 0;
};

// The copy of one entity, by the values of the query interface.
struct HistoryRecord {
    std::int32_t type = 0;
    std::int32_t count = 0;
    std::int32_t colorNumber = 0;
    std::uint32_t identifier = 0;
    std::string name;
    std::string secondText;
    // a0-a12, count elements each; empty when count is 0.
    std::array<std::vector<double>, kw::kValueArrays> values;
    std::string text;

    // Texts of a record are cut at this length.
    static constexpr std::size_t kMaximumTextLength = 255;
};

using EntityRecordCopy = kw::dxf::EntityRecordCopy;

struct HistoryStep {
    double viewPosition[6] = {};
    std::vector<HistoryRecord> newRecords;
    std::vector<HistoryRecord> oldRecords;
    // Exact copies of the entities the command removed and created. The values above cannot carry
    // every kind (a TEXT, a HATCH) nor what is not a value (layer, line type, handle); these can,
    // so a replay puts them back first and falls back on the values only where no copy exists.
    std::vector<EntityRecordCopy> removedEntities;
    std::vector<EntityRecordCopy> createdEntities;
    // For each removed entity, the entity it stood before (0 for the end), so that it goes back to
    // its place in the drawing's order.
    std::vector<std::uint32_t> removedFollowers;
    // What an erase changed in the records that referred to the removed entities (null for none).
    std::shared_ptr<const kw::dxf::ReferenceChanges> referenceChanges;
};

class CHistoryManager {
public:
    CHistoryManager();
    ~CHistoryManager();
    CHistoryManager(const CHistoryManager&) = delete;
    CHistoryManager& operator=(const CHistoryManager&) = delete;

    // Before a command changes the drawing: exact copies of the entities it may remove (the
    // selected ones). RecordStep keeps those that the command did remove.
    void PrepareStep(const CKwDxf& drawing);
    // After the drawing was changed by a command: a step that Undo replays, in place of all that
    // could have been redone.
    void RecordStep(CKwDxf& drawing, IHistoryView& view);
    // After a command that was stopped part way: puts the drawing back as PrepareStep saw it. No step
    // is recorded, and the steps that can be undone and redone stay as they were.
    void RevertStep(CKwDxf& drawing, IHistoryView& view);
    void Undo(CKwDxf& drawing, IHistoryView& view);
    void Redo(CKwDxf& drawing, IHistoryView& view);

    bool UndoEnabled() const { return undoEnabled_; }
    bool RedoEnabled() const { return redoEnabled_; }
    std::size_t StepCount() const { return steps_.size(); }
    // Index of the current step, -1 for none.
    long CurrentPosition() const { return current_; }
    const HistoryStep& StepAt(std::size_t index) const { return *steps_[index]; }

private:
    void UpdateEnableStates();
    // What the command since PrepareStep removed and created, taken from the drawing.
    std::unique_ptr<HistoryStep> TakeStep(CKwDxf& drawing, IHistoryView& view);
    void Replay(CKwDxf& drawing, IHistoryView& view, const HistoryStep& step, bool forward);

    std::vector<std::unique_ptr<HistoryStep>> steps_;
    long current_ = -1;
    std::vector<EntityRecordCopy> prepared_;
    // The drawing's order before the command, to find where each removed entity stood.
    struct OrderEntry {
        std::uint32_t identifier;
        bool selected;
    };
    std::vector<OrderEntry> preparedOrder_;
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
};

} // namespace quadrel
