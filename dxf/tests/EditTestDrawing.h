// A drawing for the editing tests: opens DXF text written on the fly, reaches the protected editing
// members, and reads entities back through the query interface.
#pragma once

#include "KwDxf.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace edit_test {

// DXF text of an ENTITIES section holding the given entity groups (pairs "code\nvalue\n" ...).
inline std::string EntitiesSection(const std::string& entities) {
    return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

inline std::string BlocksAndEntities(const std::string& blocks, const std::string& entities) {
    return "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
           "  0\nENDSEC\n  0\nEOF\n";
}

inline std::string Block(const std::string& name, const std::string& entities) {
    return "  0\nBLOCK\n  8\n0\n  2\n" + name + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n" + name +
           "\n" + entities + "  0\nENDBLK\n  8\n0\n";
}

inline std::string Line(double x0, double y0, double x1, double y1, const std::string& extra = "") {
    return "  0\nLINE\n  8\n0\n" + extra + " 10\n" + std::to_string(x0) + "\n 20\n" + std::to_string(y0) +
           "\n 30\n0.0\n 11\n" + std::to_string(x1) + "\n 21\n" + std::to_string(y1) + "\n 31\n0.0\n";
}

inline std::string Point(double x, double y) {
    return "  0\nPOINT\n  8\n0\n 10\n" + std::to_string(x) + "\n 20\n" + std::to_string(y) + "\n 30\n0.0\n";
}

inline std::string Insert(const std::string& name, double x, double y, const std::string& extra = "") {
    return "  0\nINSERT\n  8\n0\n  2\n" + name + "\n 10\n" + std::to_string(x) + "\n 20\n" +
           std::to_string(y) + "\n 30\n0.0\n" + extra;
}

struct Vertex {
    double x, y, bulge;
};

inline std::string LWPolyLine(const std::vector<Vertex>& vertices, int flags, const std::string& extra = "") {
    std::string text = "  0\nLWPOLYLINE\n  8\nCUT\n" + extra + " 90\n" + std::to_string(vertices.size()) +
                       "\n 70\n" + std::to_string(flags) + "\n";
    for (const Vertex& v : vertices) {
        text += " 10\n" + std::to_string(v.x) + "\n 20\n" + std::to_string(v.y) + "\n";
        if (v.bulge != 0)
            text += " 42\n" + std::to_string(v.bulge) + "\n";
    }
    return text;
}

// A SPLINE entity in the order files give its groups.
inline std::string Spline(int degree, const std::vector<double>& knots,
                          const std::vector<std::pair<double, double>>& controls,
                          const std::string& extra = "") {
    char text[64];
    std::string out = "  0\nSPLINE\n  8\n0\n" + extra + "100\nAcDbSpline\n 70\n8\n 71\n" +
                      std::to_string(degree) + "\n 72\n" + std::to_string(knots.size()) + "\n 73\n" +
                      std::to_string(controls.size()) + "\n 74\n0\n";
    for (double knot : knots) {
        std::snprintf(text, sizeof text, "%.17g", knot);
        out += " 40\n" + std::string(text) + "\n";
    }
    for (const auto& [x, y] : controls) {
        std::snprintf(text, sizeof text, "%.17g", x);
        out += " 10\n" + std::string(text) + "\n";
        std::snprintf(text, sizeof text, "%.17g", y);
        out += " 20\n" + std::string(text) + "\n 30\n0.0\n";
    }
    return out;
}

// The values of one entity as the query interface packs them.
struct Values {
    unsigned int type = 0;
    unsigned long id = 0;
    unsigned int count = 0;
    unsigned int color = 0;
    std::string layer;
    std::vector<double> a[13];
    std::string text;
};

class EditDrawing : public CKwDxf {
public:
    using CKwDxf::AddArc;
    using CKwDxf::AddLine;
    using CKwDxf::Find3PointArc;
    using CKwDxf::m_entityNumber;
    using CKwDxf::m_explodeBlockMemberBudget;
    using CKwDxf::m_extents;
    using CKwDxf::m_handleCounter;
    using CKwDxf::m_listEntities;
    using CKwDxf::m_listHistoryNew;
    using CKwDxf::m_listHistoryOld;
    using CKwDxf::m_splinePieceBudget;
    using CKwDxf::ModifyCopy;
    using CKwDxf::ModifyExplode_INSERT;
    using CKwDxf::NurbsToPolyLine;
    using CKwDxf::PolyLineToLineArc;

    // Opens DXF text through a file of its own; 0 on success.
    int OpenText(const std::string& text) {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("kwdxf-edit-" + std::to_string(::getpid()) + "-" + std::to_string(++files_) + ".dxf");
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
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

    // The identifiers of a history walk.
    std::vector<unsigned long> HistoryOldIds() {
        std::vector<unsigned long> ids;
        if (SetHistoryOldHeadPosition() != 0)
            return ids;
        while (SetHistoryOldNextPosition() == 0) {
            char layer[256];
            unsigned int type, count;
            unsigned long id;
            bool selected;
            GetHistoryOldParams(*layer, type, id, count, selected);
            ids.push_back(id);
        }
        return ids;
    }
    std::vector<unsigned long> HistoryNewIds() {
        std::vector<unsigned long> ids;
        if (SetHistoryNewHeadPosition() != 0)
            return ids;
        while (SetHistoryNewNextPosition() == 0) {
            char layer[256];
            unsigned int type, count;
            unsigned long id;
            bool selected;
            GetHistoryNewParams(*layer, type, id, count, selected);
            ids.push_back(id);
        }
        return ids;
    }

    void SelectAll() {
        for (auto& entity : m_listEntities)
            entity->m_selected = true;
    }

private:
    int files_ = 0;
};

// The text of a slot of a record by its code, as stored.
inline std::string Text(const kw::dxf::GroupRecord& record, int code, int occurrence = 0) {
    int slot = record.FindSlot(code, occurrence);
    if (slot < 0 || !record.IsPresent(slot))
        return "<absent>";
    return std::string(record.Value(slot));
}

} // namespace edit_test
