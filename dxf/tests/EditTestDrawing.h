// A drawing for the editing tests: opens DXF text written on the fly (kwtest/DxfText.h builds it),
// reaches the protected editing members, and reads entities back through the query interface.
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include "kwtest/DxfText.h"
#include "kwtest/ScratchDirectory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace edit_test {

// The values of one entity as the query interface packs them.
struct Values {
    unsigned int type = 0;
    unsigned long id = 0;
    unsigned int count = 0;
    unsigned int color = 0;
    std::string layer;
    std::vector<double> a[kw::kValueArrays];
    std::string text;
};

// The drawing's top-level entities in list order, read through the query interface.
inline std::vector<Values> QueryEntities(CKwDxf& drawing) {
    std::vector<Values> entities;
    if (drawing.SetDataHeadPosition() != 0)
        return entities;
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        Values values;
        char layer[256] = "";
        bool selected = false;
        drawing.GetDataParams(*layer, values.type, values.id, values.count, selected);
        values.layer = layer;
        const std::size_t size = std::max<std::size_t>(values.count, 1) + 64;
        for (auto& array : values.a)
            array.assign(size, 0.0);
        char text[260] = "";
        char* texts[1] = {text};
        auto& a = values.a;
        drawing.GetDataValue(values.type, &values.color, a[0].data(), a[1].data(), a[2].data(), a[3].data(),
                             a[4].data(), a[5].data(), a[6].data(), a[7].data(), a[8].data(), a[9].data(),
                             a[10].data(), a[11].data(), a[12].data(), texts);
        values.text = text;
        entities.push_back(std::move(values));
    }
    return entities;
}

class EditDrawing : public CKwDxf {
public:
    using CKwDxf::AddArc;
    using CKwDxf::AddLine;
    using CKwDxf::Find3PointArc;
    using CKwDxf::ModifyCopy;
    using CKwDxf::ModifyExplode_INSERT;
    using CKwDxf::NurbsToPolyLine;
    using CKwDxf::PolyLineToLineArc;

    // The lists the protected editing steps take, and the history-new list's records themselves.
    EntityList& Entities() { return m_listEntities; }
    EntityList& HistoryNewEntities() { return m_listHistoryNew; }
    // The last identifier given to an entity, and the last number used for a created handle.
    std::uint32_t EntityNumber() const { return m_entityNumber; }
    std::uint64_t HandleCounter() const { return m_handleCounter; }
    // The drawing's extents as kept: minimum x, y, z, maximum x, y, z (DBL_MAX while none).
    std::array<double, 6> Extents() const {
        std::array<double, 6> extents;
        std::copy(std::begin(m_extents), std::end(m_extents), extents.begin());
        return extents;
    }
    // Budgets small enough for a test drawing to reach.
    void SetExplodeBlockMemberBudget(std::size_t members) { m_explodeBlockMemberBudget = members; }
    void SetSplinePieceBudget(std::size_t pieces) { m_splinePieceBudget = pieces; }

    // Opens DXF text through a file of its own; 0 on success.
    int OpenText(const std::string& text) {
        const std::filesystem::path path = kwtest::WriteScratchFile(text, "edit.dxf");
        int result = Open(path.string().c_str());
        std::filesystem::remove(path);
        return result;
    }

    // The entity of the list with that identifier (first match), or null.
    Entity* Find(EntityList& list, unsigned long id) {
        for (auto position = list.GetHeadPosition(); position;) {
            Entity* entity = list.GetNext(position);
            if (entity->m_id == id)
                return entity;
        }
        return nullptr;
    }

    Values Query(Entity* entity) {
        Values values;
        char layer[256] = "";
        bool selected = false;
        GetEntitiesParams(entity, *layer, values.type, values.id, values.count, selected);
        values.layer = layer;
        std::size_t size = std::max<std::size_t>(values.count, 1) + 64;
        for (auto& array : values.a)
            array.assign(size, 0.0);
        char textBuffer[260] = "";
        char* texts[1] = {textBuffer};
        GetCommonEntitiesParam(entity, values.type, &values.color, values.a[0].data(), values.a[1].data(),
                               values.a[2].data(), values.a[3].data(), values.a[4].data(), values.a[5].data(),
                               values.a[6].data(), values.a[7].data(), values.a[8].data(), values.a[9].data(),
                               values.a[10].data(), values.a[11].data(), values.a[12].data(), texts);
        values.text = textBuffer;
        return values;
    }

    std::vector<Values> QueryAll(EntityList& list) {
        std::vector<Values> all;
        for (auto position = list.GetHeadPosition(); position;)
            all.push_back(Query(list.GetNext(position)));
        return all;
    }

    // The identifiers and types of a history list, walked through the history interface.
    struct HistoryEntry {
        unsigned long id;
        unsigned int type;
    };
    std::vector<HistoryEntry> History(bool old) {
        std::vector<HistoryEntry> entries;
        if ((old ? SetHistoryOldHeadPosition() : SetHistoryNewHeadPosition()) != 0)
            return entries;
        while ((old ? SetHistoryOldNextPosition() : SetHistoryNewNextPosition()) == 0) {
            char layer[256];
            unsigned int type, count;
            unsigned long id;
            bool selected;
            if (old)
                GetHistoryOldParams(*layer, type, id, count, selected);
            else
                GetHistoryNewParams(*layer, type, id, count, selected);
            entries.push_back({id, type});
        }
        return entries;
    }
    std::vector<unsigned long> HistoryOldIds() { return Ids(History(true)); }
    std::vector<unsigned long> HistoryNewIds() { return Ids(History(false)); }
    std::vector<unsigned int> HistoryOldTypes() {
        std::vector<unsigned int> types;
        for (const HistoryEntry& entry : History(true))
            types.push_back(entry.type);
        return types;
    }

    static std::vector<unsigned long> Ids(const std::vector<HistoryEntry>& entries) {
        std::vector<unsigned long> ids;
        for (const HistoryEntry& entry : entries)
            ids.push_back(entry.id);
        return ids;
    }

    void SelectAll() {
        for (auto& entity : m_listEntities)
            entity->m_selected = true;
    }
};

// The text of a slot of a record by its code, as stored.
inline std::string Text(const kw::dxf::GroupRecord& record, int code, int occurrence = 0) {
    int slot = record.FindSlot(code, occurrence);
    if (slot < 0 || !record.IsPresent(slot))
        return "<absent>";
    return std::string(record.Value(slot));
}

} // namespace edit_test
