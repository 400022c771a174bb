// KwDxf: one ASCII DXF drawing in memory, read from a file, queried by the application, edited and
// saved back. Every value is kept as the exact text it was read with and converted only on query, so
// that saving writes back what was read. The texts are stored compactly: a record holds only the slots
// that are present, and all texts of a drawing live in one per-drawing storage.
#pragma once

#include "kw/EntityValues.h"
#include "kw/Placement.h"
#include "kw/Progress.h"
#include "kw/PtrList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw::dxf {

// Entity type numbers of the query interface (kw/EntityValues.h).
using kw::EntityType;
using enum kw::EntityType;

// What an erase changed besides removing the entities (EraseReferences.cpp), kept for undo and redo.
class ReferenceChanges;
struct ReferenceChangesDeleter {
    void operator()(ReferenceChanges* changes) const;
};
using ReferenceChangesPtr = std::unique_ptr<ReferenceChanges, ReferenceChangesDeleter>;

// Why a file is not read as a drawing.
enum class OpenFailure {
    kNone,
    kCannotOpen, // missing, or no permission to read
    kDirectory,
    kEmptyFile,
    kDwgFile,   // a DWG drawing ("AC1015" ... in its first bytes)
    kNoSection, // no SECTION pair anywhere: not a DXF drawing (or not one Quadrel reads)
    kCancelled  // the progress function asked to stop
};

// How far a long job of a drawing has come: done of total (bytes of the file for Open, total 0 when
// its size is unknown; entities for Save, ModifyExplode and ModifyOffset). Called on the thread that
// runs the job, once per chunk of work (a MiB read, kProgressEntityChunk entities) and last with done
// equal to total. Answering false stops Open (the drawing is then empty and the failure kCancelled),
// Save (the file is left as it was), and ModifyExplode and ModifyOffset between two entities
// (IsEditCancelled then answers true; the history lists hold exactly the part done).
using Progress = kw::Progress;
inline constexpr std::uint64_t kProgressEntityChunk = 16384;

// The records a drawing keeps (dxf/src/Records.h) and the line reader it reads through
// (dxf/src/LineReader.h), known here by name only.
struct GroupTemplate;
class GroupRecord;
class TextStorage;
class Entity;
struct HeaderRecord;
struct TableEntry;
struct TableRecord;
struct BlockRecord;
struct ObjectRecord;
struct OtherSection;
struct BlockStackEntry;
struct ValueLayout;
class LineReader;

using EntityList = kw::PtrList<Entity>;
using EntityPosition = EntityList::Position;

// An exact copy of an entity record, for undo, owned outside the drawing (CKwDxf::CopyEntityRecords).
struct EntityRecordDeleter {
    void operator()(Entity* record) const noexcept;
};
using EntityRecordCopy = std::unique_ptr<Entity, EntityRecordDeleter>;

} // namespace kw::dxf

// One group of a created record (dxf/src/CreateRecordTexts.h).
namespace kw::dxf::create {
struct CodeText;
} // namespace kw::dxf::create

// The buffered stream a drawing is saved through (dxf/src/WriterOutput.h).
class CKwDxfOutput;

namespace kw {
struct SplineCurve;
class SplineBasisTable;
} // namespace kw

namespace kw::offset {
struct OffsetPolyline;
} // namespace kw::offset

class CKwDxf {
public:
    using GroupRecord = kw::dxf::GroupRecord;
    using Entity = kw::dxf::Entity;
    using EntityList = kw::dxf::EntityList;
    using EntityPosition = kw::dxf::EntityPosition;

    CKwDxf();
    virtual ~CKwDxf();
    CKwDxf(const CKwDxf&) = delete;
    CKwDxf& operator=(const CKwDxf&) = delete;

    int Clear();
    // Where Open, Save, ModifyExplode and ModifyOffset report their progress (none when empty).
    void SetProgress(kw::dxf::Progress progress) { m_progress = std::move(progress); }
    // Whether the progress function stopped the last ModifyExplode or ModifyOffset before its end.
    bool IsEditCancelled() const { return m_editCancelled; }

    // ---- Reading (Reader.cpp) ----
    // 0 read; -1 not read (OpenFailureReason says why), the drawing then empty.
    int Open(const char* path);
    kw::dxf::OpenFailure OpenFailureReason() const { return m_openFailure; }
    // The last file read was a binary DXF file (it is saved as ASCII DXF).
    bool IsReadFromBinary() const { return m_readFromBinary; }
    // The last file read ended before its end-of-file pair: the drawing holds what came before.
    bool IsCutShort() const { return m_cutShort; }

    // ---- Data walk, query and selection (Query.cpp, QueryBlocks.cpp) ----
    int GetDataCount();
    int SetDataHeadPosition();
    bool IsDataAvailable();
    int SetDataNextPosition();
    // The data cursor, to come back to an entity without walking to it: after SetDataPosition with a
    // position read before a SetDataNextPosition, the next SetDataNextPosition makes that same entity
    // current again. Removing entities invalidates saved positions.
    EntityPosition GetDataPosition() const { return m_data.position; }
    int SetDataPosition(EntityPosition position) {
        m_data.MoveTo(position);
        return 0;
    }
    int GetDataParams(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                      bool& selected);
    int GetDataLineParams(unsigned int& first, unsigned int& second, unsigned long& color, char* text);
    int GetDataValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2, double* a3,
                     double* a4, double* a5, double* a6, double* a7, double* a8, double* a9, double* a10,
                     double* a11, double* a12, char** texts);
    int GetCurrentDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                             double& maxZ);
    int GetDataBlocksParams(char& blockName, double& x, double& y, double& z);
    // Where the block reference at the data cursor (GetBlocksDataInsertPlacing: the block member at the
    // blocks cursor) places its block's members: its insertion point, scales, rotation, extrusion and
    // array, and the base point of its block; 0, or -1 (placing left as it was) for another kind.
    int GetDataInsertPlacing(kw::InsertPlacing& placing);
    int GetBlocksDataInsertPlacing(kw::InsertPlacing& placing);

    int GetEntitiesLayerName(char* layer);
    int GetEntitiesType(char* name);
    int GetEntitiesSelected(bool* selected);
    int GetEntitiesTypeID(unsigned int& type);
    int GetEntitiesCount(unsigned int& count);
    int GetEntitiesID(unsigned long& id);
    int GetEntitiesIDNumbers(unsigned int& id);
    int GetEntitiesBlockName(char* name);
    int GetEntitiesInsertPos(double& x, double& y, double& z);
    int GetEntitiesInsertScale(double& x, double& y, double& z);
    int GetEntitiesInsertRotation(double& rotation);
    int GetEntitiesInsertArray(int& columns, int& rows, double& columnSpacing, double& rowSpacing);

    int SetDataSelected(unsigned long id);
    int SetDataUnSelected(unsigned long id);
    int SetDataUnSelectedAll();

    int SetBlocksName(const char* name);
    int SetBlocksDataHeadPosition();
    bool IsBlocksDataAvailable();
    int SetBlocksDataNextPosition();
    int GetBlocksDataParams(unsigned int& type, unsigned int& count);
    int GetBlocksEntitiesTypeID(int& type);
    int GetBlocksEntitiesCount(unsigned int& count);
    int GetBlocksDataLineParams(unsigned int& first, unsigned int& second, unsigned long& color, char* text);
    int GetBlocksDataValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                           double* a3, double* a4, double* a5, double* a6, double* a7, double* a8, double* a9,
                           double* a10, double* a11, double* a12, char** texts);
    int GetBlocksDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                            double& maxZ);
    int GetBlocksEntitiesMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                                double& maxZ);
    int GetBlocksDataBlocksParams(char& layer, char& blockName, double& x, double& y, double& z);
    int GetBlocksEntitiesLayerName(char* layer);
    // The identifier and the name ("LINE") of the block member at the blocks cursor, as GetEntitiesID and
    // GetEntitiesType give them for the data cursor.
    int GetBlocksEntitiesID(unsigned long& id);
    int GetBlocksEntitiesType(char* name);
    int GetBlocksEntitiesBlockName(char* name);
    int GetBlocksEntitiesInsertPos(double& x, double& y, double& z);
    int ReleaseBlocksName(const char* name);

    // ---- The drawing pass (QueryDraw.cpp) ----
    // What a view's drawing pass reads of the entity at the data cursor, for every entity of every
    // frame: without the layer and text copies, the second colour decoding and the value packing of
    // the general queries, which cost more than drawing most entities.
    struct DrawParams {
        unsigned int type = 0;
        unsigned int count = 0; // as GetDataParams counts
        unsigned long id = 0;
        unsigned long color = 0; // packed RGB, the display colour (GetDataDisplayColor)
        bool selected = false;
    };
    // The parameters of the current entity (the cursor moved by SetDataNextPosition); -1 without one.
    int GetDataDrawParams(DrawParams& params);
    // The values of the current entity into the arrays its type fills, as GetDataValue packs them
    // (each array holding at least count + 1 elements); arrays the type does not fill may keep what
    // they held. An INSERT fills none: its block is walked instead.
    int GetDataDrawValues(unsigned int type, unsigned int count, double* const* arrays);

    // ---- Display colours (DisplayColor.cpp) ----
    // The colour an entity is drawn in, packed RGB as DrawParams gives it. Its true colour (420) when
    // it has one; ByLayer (256, or no colour) the colour of its layer in the LAYER table (the layer's
    // true colour when it has one, a layer that is off shown in its colour's absolute value, colour 7
    // for a layer not in the table); ByBlock (0) the colour of the INSERT that places it. Inside a
    // block, a ByLayer member on layer "0" takes the colour of the placing INSERT's layer.
    struct PlacingColors {
        unsigned long byBlock = 0xffffff;   // the INSERT's own display colour
        unsigned long layerZero = 0xffffff; // the colour of the INSERT's layer
        bool inBlock = false;               // false: a top-level entity, placed by no INSERT
    };
    unsigned long GetDataDisplayColor();
    unsigned long GetBlocksDataDisplayColor(const PlacingColors& placing);
    // What the current INSERT hands to the members of its block; placing is what placed the INSERT
    // itself (a default PlacingColors for one at the top level).
    PlacingColors GetDataPlacingColors();
    PlacingColors GetBlocksDataPlacingColors(const PlacingColors& placing);

    // ---- Header information and colour table (HeaderInfo.cpp) ----
    int GetVersion(std::string& text);
    int GetUnits(std::string& text);
    int GetMeasuerment(std::string& text);
    int GetAngleDirection(std::string& text);
    int GetDrawSize(double& width, double& height);
    int GetRGBColor(int color, int& red, int& green, int& blue);

    // ---- The drawing as a whole, for tools and tests (Model.cpp) ----
    // Top-level entities (GetDataCount also counts block members).
    std::size_t EntityCount() const;
    // The identifier and selection of every top-level entity, in drawing order.
    struct EntityMark {
        std::uint32_t id = 0;
        bool selected = false;
    };
    std::vector<EntityMark> EntityMarks() const;
    // Selects the top-level entities whose identifiers wanted answers true for, in one pass (the
    // others keep their selection): answers how many it selected.
    std::size_t SelectEntitiesWhere(const std::function<bool(std::uint32_t id)>& wanted);
    // The blocks of the BLOCKS section in their order (a name given twice is listed twice).
    std::size_t BlockCount() const;
    std::vector<std::string> BlockNames() const;
    // The first value of the HEADER variable of that name ("$ACADVER"), empty when there is none.
    std::string HeaderValue(std::string_view name) const;

    // ---- The records themselves, for the library's own tests (Model.cpp, dxf/src/Records.h) ----
    const kw::PtrList<kw::dxf::HeaderRecord>& HeaderList() const { return m_listHeader; }
    const kw::PtrList<GroupRecord>& ClassList() const { return m_listClasses; }
    const kw::PtrList<kw::dxf::TableRecord>& TableList() const { return m_listTables; }
    const kw::PtrList<kw::dxf::BlockRecord>& BlockList() const { return m_listBlocks; }
    const kw::PtrList<kw::dxf::ObjectRecord>& ObjectList() const { return m_listObjects; }
    const EntityList& EntityRecords() const { return m_listEntities; }
    const std::vector<kw::dxf::OtherSection>& OtherSections() const { return m_otherSections; }
    std::size_t StorageBytes() const;
    int DxfVersion() const { return m_version; }

    // ---- Entity creation and history lists (CreateData.cpp, History.cpp) ----
    // Creates one entity from values packed as GetDataValue gives them and appends it to the drawing:
    // 0, or -1 for a type outside 1-8, 10, 11. The identifier is id, or the next running number for 0.
    int CreateData(unsigned int type, unsigned int color, unsigned long id, double* a0, double* a1,
                   double* a2, double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                   double* a9, double* a10, double* a11, double* a12, char** texts, bool recordHistory,
                   bool clearHistory);
    // History walks: head position, then next position while it answers 0; -1 when empty or exhausted.
    // One set of functions walks either list; the queries answer -1 before the first step.
    enum class HistoryList { kOld, kNew };
    int SetHistoryHeadPosition(HistoryList which);
    int SetHistoryNextPosition(HistoryList which);
    int GetHistoryParams(HistoryList which, char& layer, unsigned int& type, unsigned long& id,
                         unsigned int& count, bool& selected);
    int GetHistoryLineParams(HistoryList which, unsigned int& first, unsigned int& second,
                             unsigned long& color, char* text);
    // arrays: a0-a12.
    int GetHistoryValue(HistoryList which, unsigned int type, unsigned int* color, double* const* arrays,
                        char** texts);
    // The same walks by the list's name: SetHistoryOldHeadPosition, SetHistoryOldNextPosition,
    // GetHistoryOldParams, GetHistoryOldLineParams and GetHistoryOldValue over history-old (what the
    // last edit removed), and the same five with New over history-new (what it created).
#define KW_DXF_HISTORY_WALKS(Name, which)                                                                    \
    int SetHistory##Name##HeadPosition() {                                                                   \
        return SetHistoryHeadPosition(which);                                                                \
    }                                                                                                        \
    int SetHistory##Name##NextPosition() {                                                                   \
        return SetHistoryNextPosition(which);                                                                \
    }                                                                                                        \
    int GetHistory##Name##Params(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,    \
                                 bool& selected) {                                                           \
        return GetHistoryParams(which, layer, type, id, count, selected);                                    \
    }                                                                                                        \
    int GetHistory##Name##LineParams(unsigned int& first, unsigned int& second, unsigned long& color,        \
                                     char* text) {                                                           \
        return GetHistoryLineParams(which, first, second, color, text);                                      \
    }                                                                                                        \
    int GetHistory##Name##Value(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,  \
                                double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,      \
                                double* a9, double* a10, double* a11, double* a12, char** texts) {           \
        double* const arrays[kw::kValueArrays] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};    \
        return GetHistoryValue(which, type, color, arrays, texts);                                           \
    }
    KW_DXF_HISTORY_WALKS(Old, HistoryList::kOld)
    KW_DXF_HISTORY_WALKS(New, HistoryList::kNew)
#undef KW_DXF_HISTORY_WALKS

    // ---- Verbatim records for undo (HistoryRestore.cpp) ----
    // Exact copies of the top-level entities that wanted answers true for (by identifier and selection),
    // in drawing order: common and kind groups with their sub-records, box and identifier, unselected
    // and in no list. A copy shares the drawing's texts, so it is only given back to the drawing it
    // came from.
    std::vector<kw::dxf::EntityRecordCopy>
    CopyEntityRecords(const std::function<bool(std::uint32_t id, bool selected)>& wanted) const;
    // The identifier of a copied record.
    static std::uint32_t RecordId(const Entity& record);
    // Puts a copy of record into the drawing under its own identifier, before the entity whose
    // identifier is follower (at the end when there is none such): 0, or -1 (nothing added) when an
    // entity with that identifier is already there.
    int RestoreEntityRecord(const Entity& record, unsigned long follower = 0);
    // The same for count records at once, in one pass over the drawing: answers how many were put back.
    std::size_t RestoreEntityRecords(const Entity* const* records, const unsigned long* followers,
                                     std::size_t count);
    // Removes the entities with these identifiers, without history, in one pass (as ModifyDelete with
    // history off, once per identifier): answers how many were removed.
    std::size_t RemoveEntityRecords(const unsigned long* ids, std::size_t count);

protected:
    // A walk over one list of entities (the data, blocks and history walks): the position the next
    // step takes, and the entity the last step made current (null before the first step) with its
    // type, row count and identifier as the queries answer them.
    struct EntityCursor {
        EntityPosition position;
        Entity* entity = nullptr;
        unsigned int type = 0;
        unsigned int count = 0;
        unsigned long id = 0;
        // To next, with no entity current; the count and identifier stay those of the last step.
        void MoveTo(EntityPosition next) {
            position = next;
            entity = nullptr;
            type = 0;
        }
    };

    // ---- Creation of single entities (CreateEntities.cpp), history walks (History.cpp) ----
    // One exact copy, as CopyEntityRecords makes them (HistoryRestore.cpp).
    static std::unique_ptr<Entity> CopyEntityRecord(const Entity& source);
    int InitEntitiesCommon(GroupRecord& common, int color, std::string_view handle, const char* name,
                           const char* layer);
    // The one shape of every creator below: a new entity with its common groups and a kind record of
    // the template holding exactly these groups (but the subclass markers, 100, in a drawing before
    // R13, which knows none), appended to list. Each creator then takes the box its
    // kind's extents rule gives and answers 0 (creating never fails: a count below 0 creates none).
    Entity& AppendCreatedEntity(EntityList& list, unsigned long id, const char* name, int color,
                                const char* layer, const kw::dxf::GroupTemplate& kind,
                                std::initializer_list<kw::dxf::create::CodeText> texts);
    int AddLine(EntityList& list, unsigned long id, double startX, double startY, double startZ, double endX,
                double endY, double endZ, int color, const char* layer);
    int AddArc(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
               double radius, double startAngle, double endAngle, int color, const char* layer);
    int AddCircle(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                  double radius, int color, const char* layer);
    int AddPoint(EntityList& list, unsigned long id, double x, double y, double z, int color,
                 const char* layer);
    int AddEllipse(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                   double majorX, double majorY, double majorZ, double ratio, double startParameter,
                   double endParameter, int color, const char* layer);
    int AddLWPolyLine(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                      int flags, int count, int color, const char* layer);
    // A 2D POLYLINE with its VERTEX records and SEQEND (flags 1: closed), the polyline of drawings
    // before R14, which know no LWPOLYLINE.
    int AddPolyLine(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                    int flags, int count, int color, const char* layer);
    // The plane polyline the drawing's version holds: an LWPOLYLINE from R14 on (and in a drawing that
    // states no version), a 2D POLYLINE before.
    int AddPlanePolyline(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                         int flags, int count, int color, const char* layer);
    // Whether created records carry subclass markers (100): from R13 on, and in a drawing that states
    // no version.
    bool HoldsSubclassMarkers() const {
        return m_version < 1 || m_version >= kFirstVersionWithSubclasses;
    }
    bool HoldsLightweightPolylines() const {
        return m_version < 1 || m_version >= kFirstVersionWithLightweightPolylines;
    }
    int AddSpline(EntityList& list, unsigned long id, int flags, int degree, int knotCount, double* knots,
                  double* weights, int controlCount, double* controlX, double* controlY, double* controlZ,
                  int fitCount, double* fitX, double* fitY, double* fitZ, int color, const char* layer);
    int AddRay(EntityList& list, unsigned long id, double baseX, double baseY, double baseZ,
               double directionX, double directionY, double directionZ, int color, const char* layer);
    int AddInsert(EntityList& list, unsigned long id, double x, double y, double z, const char* blockName,
                  int color, const char* layer);
    // Frees both history lists and resets their cursors.
    int EmptyHistoryLists();
    EntityList& HistoryEntities(HistoryList which) {
        return which == HistoryList::kOld ? m_listHistoryOld : m_listHistoryNew;
    }
    EntityCursor& HistoryCursor(HistoryList which) {
        return which == HistoryList::kOld ? m_historyOld : m_historyNew;
    }

public:
    // ---- DXF writer (Writer*.cpp) ----
    // Writes the drawing as ASCII DXF to a fresh file beside path and renames it over path once it was
    // written whole: 0, or -1 when any write failed (the file that was at path is then untouched).
    int Save(const char* path);

protected:
    int WriteHeader(CKwDxfOutput& file, const kw::PtrList<kw::dxf::HeaderRecord>& list);
    int WriteClasses(CKwDxfOutput& file, const kw::PtrList<GroupRecord>& list);
    int WriteTables(CKwDxfOutput& file, const kw::PtrList<kw::dxf::TableRecord>& list);
    int WriteBlocks(CKwDxfOutput& file, const kw::PtrList<kw::dxf::BlockRecord>& list);
    int WriteEntities(CKwDxfOutput& file, const EntityList& list, bool framing);
    int WriteObjects(CKwDxfOutput& file, const kw::PtrList<kw::dxf::ObjectRecord>& list);
    // The present slots of one record in template order.
    int WriteCommonFormat(CKwDxfOutput& file, const GroupRecord& record);
    int WriteTables_Symbols(CKwDxfOutput& file, const GroupRecord& record) {
        return WriteCommonFormat(file, record);
    }
    int WriteGroupValue(CKwDxfOutput& file, int code, std::string_view value);
    int WriteComment(CKwDxfOutput& file, const char* text);
    int WriteStartSection(CKwDxfOutput& file);
    int WriteEndSection(CKwDxfOutput& file);
    int WriteEOF(CKwDxfOutput& file);
    // Kind writers. The kinds kept as one record share one writer: LINE, ARC, CIRCLE, POINT, ELLIPSE,
    // RAY, TEXT, MTEXT, SOLID and 3DFACE (and INSERT, which adds the SEQEND of its attributes).
    // A kind record with a layout is written in its reading order, with the common groups that stood
    // among its own (from common) and its sub-record lists where they stood.
    int WriteEntities_LINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common);
    int WriteEntities_INSERT(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common);
    int WriteEntities_LWPOLYLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common);
    int WriteEntities_POLYLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common);
    int WriteEntities_SPLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common);
    int WriteEntities_MLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common);
    int WriteObjects_Kinds(CKwDxfOutput& file, const std::vector<GroupRecord>& kinds);
    // True for a drawing without header variables whose other sections an empty HEADER would hide.
    bool IsHeaderSkipped() const;
    // Tells the progress function that done of total entities are through: at every
    // kProgressEntityChunk-th below total, and whenever done is total. False once it asked to stop.
    bool ReportEntityProgress(std::uint64_t done, std::uint64_t total);

public:
    // ---- Extents (Extents*.cpp) ----
    // The extents computed over the drawing's entities: 0, or -1 (outputs untouched) while no point
    // has been added since the drawing was cleared.
    int GetDrawFit(double& minX, double& minY, double& minZ, double& maxX, double& maxY, double& maxZ);
    // The extents stated by the file's HEADER ($EXTMIN, $EXTMAX): 0, or -1 when either is missing or
    // has no values.
    int GetDrawingSize(double& minX, double& minY, double& minZ, double& maxX, double& maxY, double& maxZ);

protected:
    // Widens the drawing extents and every entity's box over all entities and returns 1; an empty
    // drawing instead sets the outputs to (0, 0, 0) .. (kEmptyDrawingSize x 3) and returns 0.
    int GetMinMax_Entities(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                           double& maxZ);
    // The block reference insert (its block name in the first scratch text): its block's members,
    // placed where it puts them within the references around it (enclosing), widen their boxes and
    // the drawing extents.
    int GetMinMax_Insert(const Entity& insert, const kw::Placement& enclosing);
    // The per-kind rules: each widens the drawing extents and the box of entity (none when null).
    int GetMinMax_POINT(Entity* entity, double x, double y, double z);
    int GetMinMax_ARC(Entity* entity, double centreX, double centreY, double centreZ, double startAngle,
                      double endAngle, double radius);
    int GetMinMax_Ellipse(Entity* entity, double centreX, double centreY, double centreZ, double majorX,
                          double majorY, double majorZ, double ratio, double startParameter,
                          double endParameter);
    // closed: the polyline's flags; bit 1 closes it.
    int GetMinMax_LWPolyLine(Entity* entity, double* x, double* y, double* z, double* bulge,
                             unsigned long closed, unsigned long count);
    // The thirteen spline arrays as the query packs them; capacity bounds every count read from them.
    int GetMinMax_NURBS(Entity* entity, double* flags, double* degree, double* knotCount, double* knots,
                        double* weights, double* controlCount, double* controlX, double* controlY,
                        double* controlZ, double* fitCount, double* fitX, double* fitY, double* fitZ,
                        std::size_t capacity = SIZE_MAX);
    // Widens the box of entity only.
    int SetMinMax_CurrentEntities(Entity* entity, double x, double y, double z);
    // Grows the scratch arrays to at least count entries (never shrinks them).
    int Alloc_MinMaxArray(unsigned int count);
    int Release_MinMaxArray();
    // The box of an entity of the drawing just read, while its records are fresh in the cache; block
    // references wait for the end of the file, as their blocks may come after them.
    void AddReadEntityExtents(Entity* entity);
    // The end of the extents pass of a drawing just read: the block references that waited, in their
    // order, or the empty drawing's extents. The same result as GetMinMax_Entities over the drawing.
    int FinishReadExtents();
    // Starts a walk that adds entities' boxes: nothing moved, no block members visited yet, and the
    // visit budget set by the drawing's size.
    void StartExtentsWalk();
    // Reads an entity's rows into the scratch arrays and applies its kind's rule where placement puts
    // it (a translation moves the rows; any other placement places them in m_placedValues first).
    int AddEntityExtents(Entity* entity, unsigned int type, unsigned int count,
                         const kw::Placement& placement);
    kw::ValueBuffers m_placedValues;
    std::vector<double> m_placedScratch;
    bool IsBlockBeingWalked(const std::string& name);

    static constexpr double kEmptyDrawingSize = 300.0;
    // Block members one extents pass visits at most: this many per entity of the drawing, and never
    // fewer than the minimum (see GetMinMax_Insert).
    static constexpr unsigned long kBlockMemberVisitsPerEntity = 64;
    static constexpr unsigned long kMinBlockMemberVisits = 10000000;
    unsigned long m_blockMemberVisits = 0;
    unsigned long m_blockMemberVisitLimit = kMinBlockMemberVisits;

public:
protected:
    // ---- Spline evaluation and conversion (SplineData.cpp, SplineConversion*.cpp) ----
    // The point of knot span `span`'s polynomial piece at t, over a basis table of knotCount rows and
    // degree + 1 columns (zeroed, with entry (span, 0) = 1, before the span's first evaluation). Reads
    // no knot or control point outside the counts given; -1 when nothing can be evaluated (no control
    // points, a degree out of range, a span outside 0 .. knotCount - 2).
    int GetSplineData(double& x, double& y, int degree, int span, double t, const double* knots,
                      std::size_t knotCount, const double* controlX, const double* controlY,
                      std::size_t controlCount, double** basis);

    // Conversion of splines into lines and arcs (SplineConversion*.cpp).
    int Find3PointArc(double& centerX, double& centerY, double& startAngle, double& endAngle, double& radius,
                      double& cross, double* x, double* y);
    int NurbsToPolyLine(EntityList& entities, EntityList& historyNew, double* flags, double* degree,
                        double* knotCount, double* knots, double* weights, double* controlCount,
                        double* controlX, double* controlY, double* controlZ, double* fitCount, double* fitX,
                        double* fitY, double* fitZ, double splineTolerance, double lineTolerance,
                        double radiusTolerance, int method, int color, const char* layer, bool temporary);
    // One knot span between t0 and t1, over the curve's arrays with their lengths and the span's basis table.
    int NurbsTo3Arc(EntityList& entities, EntityList& historyNew, double t0, double t1,
                    const kw::SplineCurve& curve, int span, kw::SplineBasisTable& basis,
                    double splineTolerance, double lineTolerance, double radiusTolerance, int color,
                    const char* layer, bool temporary);
    // Pieces one spline may become (the conversion's kMaximumPiecesPerSpline), and those the spline
    // being converted may still become.
    std::size_t m_splinePieceBudget = 100000;
    std::size_t m_splinePiecesLeft = 0;

protected:
    // ---- Copies moved by a displacement (Copy.cpp) ----
    // Appends to target a copy of source moved by (to - from): true, or false (nothing appended) for a
    // kind that is not copied (only LINE, ARC, CIRCLE, POINT, ELLIPSE, LWPOLYLINE, POLYLINE, SPLINE, RAY
    // and INSERT are) or a kind record of another layout. newId gives the copy the next running number,
    // else the source's identifier; a copy always takes the next handle.
    bool ModifyCopy(EntityList& target, Entity* source, double fromX, double fromY, double fromZ, double toX,
                    double toY, double toZ, bool newId);
    // The same for a copy placed by placement (the source's own object coordinates are applied first):
    // false also for what the placement cannot keep of the kind (an ARC or CIRCLE it does not keep
    // round, a polyline with bulges under such a placement, a block reference it does not translate).
    bool ModifyCopyPlaced(EntityList& target, Entity* source, const kw::Placement& placement, bool newId);
    int CopyValue_ENTITIES_SECTION(Entity* target, const Entity* source);
    // A copy's record: identifier, handle, common groups from the source, the source's kind record.
    std::unique_ptr<Entity> NewCopyRecord(const Entity& source, bool newId);

public:
    // ---- Delete and explode (Delete*.cpp, Explode*.cpp) ----
    int ModifyDelete(unsigned long id, bool history);
    int ModifyDeleteSelected(bool history);
    // Selects every top-level entity in one pass (SetDataSelected per identifier is a search each).
    int SetDataSelectedAll();
    // Erasing takes with the entities what only they owned (their extension dictionaries and what
    // those hold, groups left without members) and the references other records held to any of it:
    // group members, sort-table entries, hatch boundary sources (with their counts), reactors and
    // other application groups, dictionary entries; any other pointer to it becomes the null
    // handle 0. What that changed, for the caller's undo step; null when it changed nothing else.
    kw::dxf::ReferenceChangesPtr TakeReferenceChanges() {
        return std::move(m_referenceChanges);
    }
    // Puts those records back as they were before the erase (forward false: the drawing as the erase
    // left it) or as the erase left them (forward true: the drawing as it was before the erase).
    int ApplyReferenceChanges(const kw::dxf::ReferenceChanges& changes, bool forward);
    // Explodes the selected entities; the originals it removes are erased as ModifyDeleteSelected
    // erases, what only they owned and the references to them with them (TakeReferenceChanges).
    int ModifyExplode(double splineTolerance, double lineTolerance, double radiusTolerance, int method);

protected:
    int ModifyExplode_ENTITIES(EntityList& entities, EntityList& historyOld, EntityList& historyNew,
                               double splineTolerance, double lineTolerance, double radiusTolerance,
                               int method, bool insideBlock);
    int ModifyExplode_BLOCK_ENTITIES(EntityList& entities, EntityList& blockEntities, EntityList& historyNew,
                                     double splineTolerance, double lineTolerance, double radiusTolerance,
                                     int method, bool nested);
    int ModifyExplode_NURBS(EntityList& entities, EntityList& historyNew, Entity* entity,
                            double splineTolerance, double lineTolerance, double radiusTolerance, int method,
                            bool temporary);
    int ModifyExplode_LWPOLYLINE(EntityList& entities, EntityList& historyNew, Entity* entity);
    int ModifyExplode_POLYLINE(EntityList& entities, EntityList& historyNew, Entity* entity);
    int ModifyExplode_INSERT(EntityList& entities, EntityList& historyNew, Entity* insert,
                             double splineTolerance, double lineTolerance, double radiusTolerance, int method,
                             bool nested, bool temporary);
    int PolyLineToLineArc(EntityList& entities, EntityList& historyNew, double* x, double* y, double* z,
                          double* bulge, int closed, int count, int color, const char* layer);
    int ExplodePolylineValues(EntityList& entities, EntityList& historyNew, Entity* entity,
                              unsigned int type);
    // A LINE or an ARC of block coordinates placed by the explode placement: the ARC stays an ARC where
    // the placement keeps it round, else becomes an ELLIPSE (lines along it in drawings older than
    // the ELLIPSE); each piece is copied into history-new.
    // Copies a member of the block being exploded into entities, placed by the explode placement.
    void PlaceBlockMember(EntityList& entities, EntityList& historyNew, Entity* member);
    void AddPlacedLine(EntityList& entities, EntityList& historyNew, kw::SpacePoint start, kw::SpacePoint end,
                       int color, const char* layer);
    void AddPlacedArc(EntityList& entities, EntityList& historyNew, kw::SpacePoint centre, double radius,
                      double startAngle, double endAngle, int color, const char* layer);
    // Removes an entity; a data cursor on it moves on instead of pointing at a freed record.
    int RemoveDrawingEntityAt(EntityList& list, EntityPosition position);
    // After the entities with these handles were erased: removes what only they owned and the
    // references to them, noting every change in m_referenceChanges.
    void RemoveReferencesTo(std::vector<std::uint64_t> handles);
    kw::dxf::ReferenceChangesPtr m_referenceChanges;
    // The blocks whose expansion is under way, so that a block referring to itself stops.
    std::vector<const kw::dxf::BlockRecord*> m_blocksBeingExploded;
    // The handles of the entities an explode removed (and of their sub-records): what only they owned
    // and the references to them go as with ERASE.
    std::vector<std::uint64_t> m_explodedHandles;
    // Blocks whose references nest many levels deep multiply into more entities than memory holds: a
    // reference whose expansion would leave more members than this stays unexploded.
    std::size_t m_explodeBlockMemberBudget = 1'000'000;
    // The members the expansion of a block reference leaves, counted up to limit (limit + 1 beyond).
    std::size_t CountInsertExpansion(const Entity& insert, std::size_t limit);

    // Where a block reference places its block (base point, scale, rotation, extrusion, array).
    kw::InsertPlacing InsertPlacingOf(const Entity& insert, const kw::dxf::BlockRecord* block);
    // The block a reference names, or null.
    kw::dxf::BlockRecord* ReferencedBlock(const Entity& insert);
    // GetDataInsertPlacing for any entity (its block found by name).
    int InsertPlacingAt(const Entity* insert, kw::InsertPlacing& placing);

public:
    // ---- Offset and cutter compensation (Offset*.cpp, Cutter*.cpp) ----
    // Parallel copies of every selected LINE, ARC, CIRCLE, ELLIPSE and SPLINE toward the pick point, and
    // the cutter path of every selected LWPOLYLINE. -1 for a distance of 0, or when a selected POINT,
    // RAY, INSERT or unknown kind stops the walk (offsets made before it stay); else 0. pickZ and the
    // last four arguments are not used.
    int ModifyOffset(double distance, double pickX, double pickY, double pickZ, unsigned int, unsigned int,
                     char*, unsigned int);

protected:
    // Each offsets one entity; an inward offset that would leave no radius (or ratio) creates nothing.
    int ModifyOffset_LINE(Entity* entity, double distance, double pickX, double pickY);
    int ModifyOffset_ARC(Entity* entity, double distance, double pickX, double pickY, unsigned int type);
    int ModifyOffset_CIRCLE(Entity* entity, double distance, double pickX, double pickY) {
        return ModifyOffset_ARC(entity, distance, pickX, pickY, kw::dxf::kTypeCircle);
    }
    int ModifyOffset_ELLIPSE(Entity* entity, double distance, double pickX, double pickY);
    int ModifyOffset_SPLINE(Entity* entity, double distance, double pickX, double pickY);
    // -1 for fewer than 2 vertices, else 0.
    int ModifyOffset_LWPOLYLINE2(Entity* entity, double distance, double pickX, double pickY);
    // Creates the plane polyline of an offset piece (AddPlanePolyline) and copies it into history-new.
    int SetLineToPolyLine(const kw::offset::OffsetPolyline& piece, unsigned int color, const char* layer);
    // The entity's values: thirteen arrays of their laid-out lengths (at least one entry each).
    bool GetOffsetValues(Entity* entity, unsigned int type, std::vector<double> (&arrays)[kw::kValueArrays]);

public:
    // ---- Object snap (ObjectSnap.cpp, its geometry in SnapGeometry.cpp) ----
    // One snap point of an entity: the asked identifier, the snap kind (1 end, 2 mid, 3 centre, 5
    // quadrant, 8 insertion), the type of the geometry that gave it and its polyline segment.
    struct SnapCandidate {
        std::uint32_t id = 0;
        std::uint32_t kind = 0;
        std::uint32_t type = 0;
        std::uint32_t segment = 0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    // The thirteen snap switches, kinds 1 to 13; a kind is offered only when its switch is 1.
    int SetOSnap(int endPoint, int midPoint, int center, int node, int quadrant, int intersection,
                 int extension, int insertion, int perpendicular, int tangent, int nearest,
                 int apparentIntersection, int parallel);
    // The snap point of the first entity of ids nearest to the cursor: kind in is the kind wanted (0
    // for any), out the kind found (0 for none, x and y then unchanged). count is not read.
    int GetOSanp(double& x, double& y, unsigned int& kind, double cursorX, double cursorY, double aperture,
                 unsigned long count, unsigned long* ids);

protected:
    // The candidates of the top-level entity with the identifier: -1 when there is none, else 0.
    int GetOSnapPosition(std::vector<SnapCandidate>& list, unsigned long id);
    // The candidates of one entity by its type, where placement puts it; depth counts the block
    // references around it.
    int GetOSnapPosition_Entity(std::vector<SnapCandidate>& list, unsigned long id, Entity* entity, int depth,
                                const kw::Placement& placement);
    int GetOSnapPosition_LINE(std::vector<SnapCandidate>& list, unsigned long id, double x1, double y1,
                              double x2, double y2, unsigned int segment);
    int GetOSnapPosition_ARC(std::vector<SnapCandidate>& list, unsigned long id, double centerX,
                             double centerY, double radius, double startAngle, double endAngle,
                             unsigned int segment);
    int GetOSnapPosition_POINT(std::vector<SnapCandidate>& list, unsigned long id, double x, double y);
    int GetOSnapPosition_ELLIPSE(std::vector<SnapCandidate>& list, unsigned long id, double centerX,
                                 double centerY, double majorX, double majorY, double ratio,
                                 double startParameter, double endParameter);
    int GetOSnapPosition_LWPOLYLINE(std::vector<SnapCandidate>& list, unsigned long id, const double* x,
                                    const double* y, const double* bulge, double flags, std::size_t count);
    // -1 for fewer than 2 knots.
    int GetOSnapPosition_NURBS(std::vector<SnapCandidate>& list, unsigned long id, int degree,
                               const double* knots, std::size_t knotCount, const double* controlX,
                               const double* controlY, std::size_t controlCount, const double* weights,
                               std::size_t weightCount);
    // A block reference's insertion point and the candidates of its members, placed where it puts them
    // (within the references around it, enclosing).
    int GetOSnapPosition_INSERT(std::vector<SnapCandidate>& list, unsigned long id, const Entity& insert,
                                const kw::Placement& enclosing, int depth);

    // ---- Model and removal (Model.cpp) ----
    int ClearDataAll();
    int RemoveListHeader(kw::PtrList<kw::dxf::HeaderRecord>& list);
    int RemoveListClasses(kw::PtrList<GroupRecord>& list);
    int RemoveListTables(kw::PtrList<kw::dxf::TableRecord>& list);
    int RemoveListTablesEntries(kw::PtrList<kw::dxf::TableEntry>& list);
    int RemoveListBlocks(kw::PtrList<kw::dxf::BlockRecord>& list);
    int RemoveListBlocksSub(EntityList& list);
    int RemoveListEntities(EntityList& list);
    int RemoveListEntitiesAt(EntityList& list, EntityPosition position);
    int RemoveListObjects(kw::PtrList<kw::dxf::ObjectRecord>& list);
    // Forgets what queries noted about an entity that leaves the drawing.
    void ResetQueryState(Entity& entity);
    // A new entity record with an empty box, not yet in any list.
    std::unique_ptr<Entity> NewEntity();

    // ---- Group-code reader and section dispatch (Reader.cpp, ReaderFormat.cpp) ----
    int ReadFile(kw::dxf::LineReader& file);
    int ReadSection(kw::dxf::LineReader& file, int& status);
    int GetLineCode(std::string_view& line, kw::dxf::LineReader& file);
    // Reads the next pair into m_code and m_value; 0, or -1 at the end of the file. The common pair
    // is read in the caller's own code (dxf/src/LineReaderPair.h), every other one by
    // GetAnyGroupValueCode.
    inline int GetGroupValueCode(kw::dxf::LineReader& file);
    int GetAnyGroupValueCode(kw::dxf::LineReader& file);
    static int GetValueType(unsigned short code);
    bool CurrentIs(int code, std::string_view value) const;
    // The version whose reading rules apply: versions after 7 have the same structure for every
    // kept kind and are read as version 7.
    int ReadingVersion() const;
    // Fills slots [firstSlot, firstSlot + slotCount) of record (all slots when slotCount is -1) from
    // the current pair on (from the next one when useCurrent is false): the template matcher every
    // section reader uses. The record ends at a code-0 pair, at a stop code, or at a group that
    // m_handOver (the template of the record that follows) takes; that pair stays current. Every other
    // group is the record's: in a slot, or kept in its layout where it came.
    int ReadCommonFormat(GroupRecord& record, kw::dxf::LineReader& file, bool useCurrent, int startCode,
                         std::initializer_list<int> stopCodes = {}, int firstSlot = 0, int slotCount = -1);
    int FindEndSection(kw::dxf::LineReader& file);

    // ---- HEADER and CLASSES (Header.cpp) ----
    int ReadHeader(kw::dxf::LineReader& file);
    int ReadClasses(kw::dxf::LineReader& file);

    // ---- TABLES and BLOCKS (TablesBlocks.cpp) ----
    int ReadTables(kw::dxf::LineReader& file);
    static int GetTablesSymbolEnum(const char* name);
    int ReadBlocks(kw::dxf::LineReader& file);

    // ---- ENTITIES (Entities.cpp, EntitiesCompound.cpp) ----
    int ReadEntities(EntityList& target, kw::dxf::LineReader& file);
    int ReadEntities_Common(GroupRecord& common, kw::dxf::LineReader& file);
    // The simple kinds: one kind record of the template, filled with the kind's start and stop codes.
    int ReadEntities_Simple(Entity& entity, const kw::dxf::GroupTemplate& kind, kw::dxf::LineReader& file,
                            int startCode, std::initializer_list<int> stopCodes = {});
    int ReadEntities_LINE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_ARC(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_CIRCLE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_POINT(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_ELLIPSE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_RAY(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_INSERT(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_TEXT(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_MTEXT(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_SOLID(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_3DFACE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_LWPOLYLINE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_POLYLINE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_VERTEX(std::vector<GroupRecord>& list, kw::dxf::LineReader& file);
    int ReadEntities_SEQEND(std::vector<GroupRecord>& list, kw::dxf::LineReader& file);
    int ReadEntities_SPLINE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_MLINE(Entity& entity, kw::dxf::LineReader& file);
    int ReadEntities_MLINE_VERTEX(std::vector<GroupRecord>& list, kw::dxf::LineReader& file, int elements);
    int ReadEntities_MLINE_SEGMENT(std::vector<GroupRecord>& list, kw::dxf::LineReader& file);
    int ReadEntities_MLINE_ELEMENT(std::vector<GroupRecord>& list, kw::dxf::LineReader& file);
    int ReadEntities_MLINE_AREA(std::vector<GroupRecord>& list, kw::dxf::LineReader& file);
    // An entity of a kind without queries: every group after its common part.
    int ReadEntities_Other(Entity& entity, kw::dxf::LineReader& file);
    // Up to stated sub-records of the template into list, each from startCode to one of stopCodes;
    // ends early at a code-0 pair or a record that took no group. A negative stated reads records
    // while the current group is startCode.
    int ReadList(std::vector<GroupRecord>& list, const kw::dxf::GroupTemplate& kind, int stated,
                 kw::dxf::LineReader& file, int startCode, std::initializer_list<int> stopCodes);
    // The start code of kinds that begin with group 10 (below version 5) or a subclass marker.
    int CoordinateStartCode() const {
        return ReadingVersion() < 5 ? 10 : 100;
    }

    // ---- OBJECTS (Objects.cpp) ----
    int ReadObjects(kw::PtrList<kw::dxf::ObjectRecord>& list, kw::dxf::LineReader& file);
    int ReadObjects_DICTIONARY(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_ACDBDICTIONARYWDFLT(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_DICTIONARYVAR(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_LAYOUT(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_MATERIAL(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_MLINESTYLE(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_TABLESTYLE(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_VISUALSTYLE(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    int ReadObjects_XRECORD(std::vector<GroupRecord>& kinds, kw::dxf::LineReader& file);
    // Records of the template, each from startCode to the next one, until the object's end.
    void ReadObjectList(std::vector<GroupRecord>& kinds, const kw::dxf::GroupTemplate& kind, int startCode,
                        kw::dxf::LineReader& file);

    // ---- Query building blocks (Query.cpp, QueryBlocks.cpp, QueryValues.cpp, DisplayColor.cpp) ----
    static unsigned int GetEntitiesTypeOf(const Entity& entity);
    // The type number by the entity name, computed afresh.
    static unsigned int TypeOfName(const Entity& entity);
    // Steps the cursor onto the entity at its position (there must be one) and takes its identifier,
    // type and count.
    int SetCommonEntitiesNextPosition(EntityCursor& cursor, EntityList& list);
    int GetEntitiesComnInfo(unsigned int& type, unsigned int& count, const Entity* entity);
    int GetCommonEntitiesCount(const Entity* entity);
    int GetEntitiesParams(const Entity* entity, char& layer, unsigned int& type, unsigned long& id,
                          unsigned int& count, bool& selected);
    int GetEntitiesLineParams(const Entity* entity, unsigned int& first, unsigned int& second,
                              unsigned long& color, char* text);
    int GetCommonEntitiesParam(Entity* entity, unsigned int type, unsigned int* color, double* a0, double* a1,
                               double* a2, double* a3, double* a4, double* a5, double* a6, double* a7,
                               double* a8, double* a9, double* a10, double* a11, double* a12, char** texts);
    // The same with the thirteen arrays as one array of pointers (null pointers are skipped).
    int GetCommonEntitiesParam(Entity* entity, unsigned int type, unsigned int* color, double* const* arrays,
                               char** texts);
    // The values of the entity as the type packs them, laid out as layout says, or null when the
    // type has none. They are read from the entity's records (numbers kept as values are not
    // parsed again) into scratch values that stay valid until the next call.
    const double* GetEntityValues(Entity& entity, unsigned int type, kw::dxf::ValueLayout& layout);
    // Where each array of the entity's values lies, for an entity of that type.
    kw::dxf::ValueLayout GetValueLayout(const Entity& entity, unsigned int type);
    int GetCurrentEntitiesMinMax(const Entity* entity, double& minX, double& minY, double& minZ, double& maxX,
                                 double& maxY, double& maxZ);
    int GetEntitiesInsert(const Entity* entity, double* a0, double* a1, double* a2, char** texts);
    kw::dxf::BlockRecord* FindBlock(std::string_view name);
    // The packed RGB of a colour number, white outside 0-255.
    unsigned long PackedColor(const GroupRecord& common) const;
    unsigned long DisplayColor(const GroupRecord& common, const PlacingColors& placing);
    PlacingColors PlacingColorsOf(const GroupRecord& common, const PlacingColors& placing);
    unsigned long LayerColor(std::string_view layer);
    unsigned long PaletteColor(int number) const;
    void BuildLayerColors();

    // ---- Header information and colour table (HeaderInfo.cpp) ----
    int GetHeaderParam_int1(kw::PtrList<kw::dxf::HeaderRecord>& list, const char* name, unsigned int& value);
    int Alloc_ColorIndex();
    int Release_ColorIndex();

    // ---- Members ----
    kw::PtrList<kw::dxf::HeaderRecord> m_listHeader;
    kw::PtrList<GroupRecord> m_listClasses;
    kw::PtrList<kw::dxf::TableRecord> m_listTables;
    kw::PtrList<kw::dxf::BlockRecord> m_listBlocks;
    kw::PtrList<kw::dxf::ObjectRecord> m_listObjects;
    std::vector<kw::dxf::OtherSection> m_otherSections;

    // What the matcher needs beyond its arguments: the common and kind records of the entity being
    // read (the common one open for common groups among the kind's), the template of the record after
    // the next one read, and the sub-record list that stood before the groups read next.
    GroupRecord* m_openCommon = nullptr;
    GroupRecord* m_openKind = nullptr;
    const kw::dxf::GroupTemplate* m_handOver = nullptr;
    unsigned m_childrenBefore = 0;
    // Pairs read so far: a list reader whose record took no pair stops.
    std::uint64_t m_pairCount = 0;

    // The current group pair: its code, and its value line (in the reader's buffer, valid until the
    // next pair is read).
    std::string_view m_value;
    int m_code = 0;
    // The drawing's $ACADVER as a number: 1 AC1006, 2 AC1009 (R12), 3 AC1012 (R13), 4 AC1014 (R14), ...
    // 10 AC1032; -1 when the drawing states none.
    int m_version = -1;
    static constexpr int kFirstVersionWithSubclasses = 3;
    static constexpr int kFirstVersionWithLightweightPolylines = 4;

    // Red, green, blue by colour number; null when not built.
    std::unique_ptr<int[][3]> m_colorIndex;
    // The display colour of each layer of the LAYER table by its name in capitals (layer names compare
    // without regard to case), built when a drawing has been read; the last layer looked up beside it,
    // as most entities share the layer of the one before.
    std::vector<std::pair<std::string, unsigned long>> m_layerColors;
    std::string m_lastLayer;
    unsigned long m_lastLayerColor = 0;
    bool m_lastLayerKnown = false;

    // The data walk over the drawing's entities, and the blocks walk over the members of the block
    // on top of the stack of blocks being walked.
    EntityCursor m_data;
    EntityCursor m_blocks;
    kw::PtrList<kw::dxf::BlockStackEntry> m_listBlockStack;

    std::uint32_t m_entityNumber = 0; // last identifier given to an entity
    // The last handle given to a created entity (Handles.cpp), and where they started: the largest
    // handle of the drawing and below its $HANDSEED when the first was asked for (known from then).
    std::uint64_t m_handleCounter = 0;
    std::uint64_t m_handleBase = 0;
    bool m_handleBaseKnown = false;
    // The handle for the next created entity, above every handle of the drawing and its $HANDSEED;
    // empty in a drawing without handles.
    std::string NewHandle();
    // The largest handle any record of the drawing holds (0 for none).
    std::uint64_t LargestHandle() const;
    // The $HANDSEED a save writes in place of the one read: above every handle written, where created
    // entities reached the one read; empty when the one read stays.
    std::string SavedHandleSeed() const;

    // Drawing extents: minimum X, Y, Z, maximum X, Y, Z.
    double m_extents[6];

    // Scratch value arrays of the extents pass, and one more that stays zero.
    std::vector<double> m_minMaxArrays[kw::kValueArrays + 1];
    std::vector<std::array<char, 260>> m_minMaxTexts;
    unsigned int m_minMaxCapacity = 0;

    // Where the members of the block reference being exploded go (nested references composed).
    kw::Placement m_explodePlacement;
    // How far the chords of a placed arc may stray from it (the explode's spline tolerance).
    double m_explodeCurveTolerance = 0.05;

    EntityList m_listEntities;
    EntityList m_listHistoryOld, m_listHistoryNew;
    // The history walks (only their position and entity are used).
    EntityCursor m_historyOld, m_historyNew;

    // End point, centre, intersection and insertion are on until the application sets its own.
    int m_snapSettings[13] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};

    // Every record text of this drawing.
    std::unique_ptr<kw::dxf::TextStorage> m_storage;
    // The values GetEntityValues read last.
    std::vector<double> m_valueScratch;
    // An ENTITIES section has been read since the drawing was cleared: a further one is added to it.
    bool m_entitiesSectionRead = false;
    // What the last Open found about the file itself.
    bool m_sectionFound = false;
    bool m_readFromBinary = false;
    bool m_cutShort = false;
    kw::dxf::Progress m_progress;
    bool m_editCancelled = false;
    kw::dxf::OpenFailure m_openFailure = kw::dxf::OpenFailure::kNone;
    // While the drawing's own ENTITIES are read (not a block's), boxes are taken entity by entity and
    // the block references kept here for the end of the file.
    bool m_extentsWhileReading = false;
    std::vector<Entity*> m_readInserts;

private:
    // The slot texts of the record being filled by the matcher, committed to m_storage at its end.
    struct PendingRecord;
    std::unique_ptr<PendingRecord> m_pending;
    std::unique_ptr<PendingRecord> m_commonPending;
};
