/*
 * Generates a DXF drawing from a seed in one forward pass: the entity count sets the sheet size,
 * then header, tables, blocks, entities and objects follow in that order. One seeded generator
 * supplies the positions, kinds and shapes, and the entity writers turn them into group pairs that
 * collect in a memory buffer and go to the file as it fills. The handle counter, the current owner
 * and the extra-groups flag carry over from call to call, so moving a call or a random draw
 * changes the bytes after it. Closing the file yields the byte total.
 */
#include "CamDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace kwbench {

namespace {

// splitmix64: the same sequence on every machine and library, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // Unsigned wraparound is intended here. The step is odd, so any seed, zero included,
        // passes through all 2^64 states before one repeats.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high).
    double Between(double low, double high) {
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and the factor 2^-53
        // makes them a fraction below 1. A shifted value of 2^52 gives 0.5, so Between(10, 300)
        // returns 155.
        return low + (high - low) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
    }
    // The limit must be positive, since zero would divide by zero. Results run from 0 to limit -
    // 1.
    int Below(int limit) { return static_cast<int>(Next() % static_cast<std::uint64_t>(limit)); }

private:
    std::uint64_t state_;
};

// Group pairs into a large buffer in front of a FILE, formatted with to_chars so that writing a
// quarter of a gigabyte takes seconds.
class GroupWriter {
public:
    // Binary mode keeps each newline at one byte on every platform, so written_ agrees with the
    // size of the file.
    explicit GroupWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (!file_)
            throw std::runtime_error("cannot create " + path);
    }
    // Finds the file still open only if Finish did not get as far as closing it, for instance
    // while an exception unwinds. What is left in the buffer is then dropped and no error
    // reported, so a complete file needs Finish.
    ~GroupWriter() {
        if (file_)
            std::fclose(file_);
    }
    GroupWriter(const GroupWriter&) = delete;
    GroupWriter& operator=(const GroupWriter&) = delete;

    // A pair is two lines, the code and the value. The value may be empty but must not contain a
    // line break, or a reader would take every later line for the wrong half of a pair.
    void Text(int code, std::string_view value) {
        Code(code);
        Append(value.data(), value.size());
        Append("\n", 1);
        FlushIfFull();
    }
    // Integers right-aligned as AutoCAD writes them: 16-bit groups in six columns, 32-bit in nine.
    void Integer(int code, long long value) {
        Code(code);
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        // Integer(70, 4) writes five spaces and the 4. A number as wide as its column, or wider,
        // gets no padding and is not cut.
        const std::size_t width = IntegerWidth(code);
        const std::size_t length = static_cast<std::size_t>(end - digits);
        for (std::size_t pad = length; pad < width; ++pad)
            Append(" ", 1);
        Append(digits, static_cast<std::size_t>(end - digits));
        Append("\n", 1);
        FlushIfFull();
    }
    // Reals as AutoCAD writes them: the shortest text that reads back exactly (up to 17 digits for
    // computed coordinates), always with a decimal point ("0.0", "90.0").
    void Real(int code, double value) {
        Code(code);
        char digits[64];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Append(digits, static_cast<std::size_t>(end - digits));
        // An exponent counts as well as a point: 90 becomes 90.0, but 1e+20 must stay as it is,
        // because 1e+20.0 is not a number.
        if (std::string_view(digits, static_cast<std::size_t>(end - digits)).find_first_of(".e") ==
            std::string_view::npos)
            Append(".0", 2);
        Append("\n", 1);
        FlushIfFull();
    }
    void Handle(int code, std::uint64_t handle) {
        Code(code);
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, handle, 16).ptr;
        // to_chars writes hexadecimal in lower case, so 0x1F arrives as 1f and leaves as 1F.
        for (char* c = digits; c != end; ++c) {
            if (*c >= 'a' && *c <= 'f')
                *c = static_cast<char>(*c - 'a' + 'A');
        }
        Append(digits, static_cast<std::size_t>(end - digits));
        Append("\n", 1);
        FlushIfFull();
    }
    // DXF puts the y and z codes 10 and 20 above the x code, so Point(11, ...) writes groups 11,
    // 21 and 31.
    void Point(int code, double x, double y, double z = 0.0) {
        Real(code, x);
        Real(code + 10, y);
        Real(code + 20, z);
    }

    // Has to be the last call, as no file is left to write to afterwards. The error flag is read
    // before fclose because the stream is gone after it, and the result of fclose counts too,
    // since the C library may write its own last bytes only then.
    std::uint64_t Finish() {
        Flush();
        const bool failed = std::ferror(file_) != 0;
        const int closed = std::fclose(file_);
        // Cleared before the throw below, otherwise the destructor would close the same file a
        // second time.
        file_ = nullptr;
        if (failed || closed != 0)
            throw std::runtime_error("writing the drawing failed");
        return written_;
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;

    // Code lines right-aligned in three columns, as AutoCAD writes them.
    void Code(int code) {
        // Code 5 gets two spaces, 62 one and 330 none.
        if (code < 10)
            Append("  ", 2);
        else if (code < 100)
            Append(" ", 1);
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
        Append(digits, static_cast<std::size_t>(end - digits));
        Append("\n", 1);
    }
    static std::size_t IntegerWidth(int code) {
        // Group 90 gives 9, 70 gives 6 and 1070 falls through to 0, which makes the padding loop
        // in Integer do nothing.
        if (code >= 90 && code <= 99)
            return 9;
        if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
            (code >= 370 && code <= 389))
            return 6;
        return 0;
    }
    void Append(const char* bytes, std::size_t size) {
        // Making room before the copy keeps used_ within kBufferSize. A piece larger than the
        // whole buffer also passes through this flush first, so the earlier bytes reach the file
        // ahead of it.
        if (used_ + size > kBufferSize)
            Flush();
        if (size > kBufferSize) {
            WriteOut(bytes, size);
            return;
        }
        std::memcpy(buffer_.get() + used_, bytes, size);
        used_ += size;
    }
    void FlushIfFull() {
        // Runs after a complete pair and leaves more than half the buffer free, so a pair of
        // ordinary length is not split between two writes.
        if (used_ >= kBufferSize / 2)
            Flush();
    }
    void Flush() {
        WriteOut(buffer_.get(), used_);
        used_ = 0;
    }
    void WriteOut(const char* bytes, std::size_t size) {
        if (size == 0)
            return;
        // A short count means failure, such as a full disk. written_ grows only after a complete
        // write, so it never counts bytes that were refused.
        if (std::fwrite(bytes, 1, size, file_) != size)
            throw std::runtime_error("writing the drawing failed");
        written_ += size;
    }

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBufferSize);
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

// Handles of the objects every drawing has; entity handles start above them.
constexpr std::uint64_t kBlockRecordTable = 0x1;
constexpr std::uint64_t kLayerTable = 0x2;
constexpr std::uint64_t kStyleTable = 0x3;
constexpr std::uint64_t kLinetypeTable = 0x5;
constexpr std::uint64_t kViewTable = 0x6;
constexpr std::uint64_t kUcsTable = 0x7;
constexpr std::uint64_t kViewportTable = 0x8;
constexpr std::uint64_t kAppIdTable = 0x9;
constexpr std::uint64_t kDimStyleTable = 0xA;
constexpr std::uint64_t kRootDictionary = 0xC;
constexpr std::uint64_t kGroupDictionary = 0xD;
constexpr std::uint64_t kModelSpace = 0x1F;
constexpr std::uint64_t kPaperSpace = 0x1B;
// handle_ starts here and only rises. Fixed handles, those in kBlocks included, must stay below
// this value and differ from one another.
constexpr std::uint64_t kFirstFreeHandle = 0x100;

// The sheet the parts are nested on, in millimetres, for drawings of up to kEntitiesPerSheet
// entities. Larger drawings are nests on a larger sheet of the same proportions and the same density
// of parts, as a nest of more parts of real size is: a 1 000 000-entity drawing on one 3 x 1.5 m
// sheet would bury every point of it under dozens of outlines.
constexpr double kSheetWidth = 3000.0;
constexpr double kSheetHeight = 1500.0;
constexpr double kEntitiesPerSheet = 10000.0;

// A block's name with the fixed handle of its record, which is written in the tables and later
// named as the owner of the block's contents.
struct BlockDefinition {
    const char* name;
    std::uint64_t recordHandle;
};

// WriteBlocks addresses these by index and WriteRandomEntity picks one with Below(3), so a new or
// moved entry means changing both. The count in the BLOCK_RECORD table follows by itself.
const BlockDefinition kBlocks[] = {
    {"HOLE_PATTERN", 0x20},
    {"BRACKET", 0x21},
    {"TAB", 0x22},
};

// Good for one drawing only: Write ends by closing out_, so it cannot be called a second time.
class DrawingWriter {
public:
    DrawingWriter(const std::string& path, std::uint64_t seed, bool mixed)
        : out_(path), random_(seed), mixed_(mixed) {}

    CamDrawing Write(std::size_t entityCount) {
        // Area has to grow with the count, so each side grows with its square root. 1 000 000
        // entities are 100 times kEntitiesPerSheet, which gives scale 10 and a sheet of 30 000 by
        // 15 000 mm. At 10 000 entities or fewer, scale stays 1.
        const double scale = std::sqrt(std::max(1.0, static_cast<double>(entityCount) / kEntitiesPerSheet));
        width_ = kSheetWidth * scale;
        height_ = kSheetHeight * scale;
        CamDrawing drawing;
        // The header and the viewport entry both read width_ and height_, so the sheet size must
        // be settled before this.
        WriteHeader();
        WriteTables();
        WriteBlocks();
        out_.Text(0, "SECTION");
        out_.Text(2, "ENTITIES");
        for (std::size_t i = 0; i < entityCount; ++i) {
            // BeginEntity reads this flag, so it is set before the entity starts. The blocks were
            // written while it was still false and carry no extra groups.
            extraGroups_ = mixed_;
            // Indices 2, 5, 8 and so on take this branch, so ten mixed entities include three
            // hatches or dimensions.
            if (mixed_ && i % 3 == 2)
                WriteOtherEntity(drawing.counts);
            else
                WriteRandomEntity(drawing.counts);
            if (extraGroups_) {
                out_.Text(1001, "QUADREL_BENCH");
                out_.Text(1000, "part");
                // Group 1070 holds a signed 16-bit number, so the index wraps before 32767: entity
                // 70 000 gets 10 000.
                out_.Integer(1070, static_cast<int>(i % 30000));
            }
            extraGroups_ = false;
        }
        out_.Text(0, "ENDSEC");
        WriteObjects();
        out_.Text(0, "EOF");
        drawing.bytes = out_.Finish();
        return drawing;
    }

private:
    void WriteHeader() {
        out_.Text(0, "SECTION");
        out_.Text(2, "HEADER");
        out_.Text(9, "$ACADVER");
        out_.Text(1, "AC1015");
        out_.Text(9, "$ACADMAINTVER");
        out_.Integer(70, 20);
        out_.Text(9, "$DWGCODEPAGE");
        out_.Text(3, "ANSI_1252");
        out_.Text(9, "$INSBASE");
        out_.Point(10, 0, 0);
        out_.Text(9, "$EXTMIN");
        out_.Point(10, 0, 0);
        out_.Text(9, "$EXTMAX");
        out_.Point(10, width_, height_);
        out_.Text(9, "$LIMMIN");
        out_.Real(10, 0);
        out_.Real(20, 0);
        out_.Text(9, "$LIMMAX");
        out_.Real(10, width_);
        out_.Real(20, height_);
        out_.Text(9, "$LUNITS");
        out_.Integer(70, 2);
        out_.Text(9, "$LUPREC");
        out_.Integer(70, 4);
        out_.Text(9, "$ANGBASE");
        out_.Real(50, 0);
        out_.Text(9, "$ANGDIR");
        out_.Integer(70, 0);
        out_.Text(9, "$HANDSEED");
        // The seed must lie above the handles in use, but the header goes out before they are
        // handed out. This value is about 268 million, far more than a million entities need even
        // at two handles each.
        out_.Text(5, "FFFFFFF");
        out_.Text(9, "$MEASUREMENT");
        out_.Integer(70, 1);
        // Unit code 4 is millimetres, the unit of kSheetWidth and kSheetHeight.
        out_.Text(9, "$INSUNITS");
        out_.Integer(70, 4);
        out_.Text(0, "ENDSEC");
    }

    // Opens a table owned by nothing, hence owner 0. The caller writes the entries and ENDTAB, and
    // count has to match the entries it writes.
    void BeginTable(const char* name, std::uint64_t handle, int count) {
        out_.Text(0, "TABLE");
        out_.Text(2, name);
        out_.Handle(5, handle);
        out_.Text(330, "0");
        out_.Text(100, "AcDbSymbolTable");
        out_.Integer(70, count);
    }
    // Starts a record under the next free handle; the caller adds the groups particular to its
    // kind. Block records do not come through here, because their handles are fixed.
    void BeginEntry(const char* kind, std::uint64_t owner, const char* subclass) {
        out_.Text(0, kind);
        out_.Handle(5, handle_++);
        out_.Handle(330, owner);
        out_.Text(100, "AcDbSymbolTableRecord");
        out_.Text(100, subclass);
    }

    void WriteTables() {
        out_.Text(0, "SECTION");
        out_.Text(2, "TABLES");

        BeginTable("VPORT", kViewportTable, 1);
        BeginEntry("VPORT", kViewportTable, "AcDbViewportTableRecord");
        out_.Text(2, "*Active");
        out_.Integer(70, 0);
        out_.Real(10, 0);
        out_.Real(20, 0);
        out_.Real(11, 1);
        out_.Real(21, 1);
        // The view is centred on the sheet and as tall as it. Its aspect ratio of 2 is 3000 /
        // 1500, and holds at any size because both sides share one scale.
        out_.Real(12, width_ / 2);
        out_.Real(22, height_ / 2);
        out_.Real(40, height_);
        out_.Real(41, 2);
        out_.Text(0, "ENDTAB");

        BeginTable("LTYPE", kLinetypeTable, 3);
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
            BeginEntry("LTYPE", kLinetypeTable, "AcDbLinetypeTableRecord");
            out_.Text(2, name);
            out_.Integer(70, 0);
            // Continuous is the only one of the three names that begins with C; the others get an
            // empty description.
            out_.Text(3, name[0] == 'C' ? "Solid line" : "");
            out_.Integer(72, 65);
            out_.Integer(73, 0);
            out_.Real(40, 0);
        }
        out_.Text(0, "ENDTAB");

        BeginTable("LAYER", kLayerTable, 3);
        const struct {
            const char* name;
            int colour;
        } layers[] = {{"0", 7}, {"CUT", 1}, {"MARK", 3}};
        for (const auto& layer : layers) {
            BeginEntry("LAYER", kLayerTable, "AcDbLayerTableRecord");
            out_.Text(2, layer.name);
            out_.Integer(70, 0);
            out_.Integer(62, layer.colour);
            out_.Text(6, "Continuous");
            out_.Integer(370, -3);
            out_.Text(390, "F");
        }
        out_.Text(0, "ENDTAB");

        BeginTable("STYLE", kStyleTable, 1);
        BeginEntry("STYLE", kStyleTable, "AcDbTextStyleTableRecord");
        out_.Text(2, "Standard");
        out_.Integer(70, 0);
        out_.Real(40, 0);
        out_.Real(41, 1);
        out_.Real(50, 0);
        out_.Integer(71, 0);
        out_.Real(42, 2.5);
        out_.Text(3, "txt");
        out_.Text(4, "");
        out_.Text(0, "ENDTAB");

        BeginTable("VIEW", kViewTable, 0);
        out_.Text(0, "ENDTAB");
        BeginTable("UCS", kUcsTable, 0);
        out_.Text(0, "ENDTAB");

        BeginTable("APPID", kAppIdTable, 1);
        BeginEntry("APPID", kAppIdTable, "AcDbRegAppTableRecord");
        out_.Text(2, "ACAD");
        out_.Integer(70, 0);
        out_.Text(0, "ENDTAB");

        BeginTable("DIMSTYLE", kDimStyleTable, 1);
        out_.Text(100, "AcDbDimStyleTable");
        // A DIMSTYLE record carries its handle in group 105 where other records use 5, so it is
        // written out here and not through BeginEntry.
        out_.Text(0, "DIMSTYLE");
        out_.Handle(105, handle_++);
        out_.Handle(330, kDimStyleTable);
        out_.Text(100, "AcDbSymbolTableRecord");
        out_.Text(100, "AcDbDimStyleTableRecord");
        out_.Text(2, "Standard");
        out_.Integer(70, 0);
        out_.Text(0, "ENDTAB");

        // The 2 covers model space and paper space; with three blocks the table announces five
        // records.
        BeginTable("BLOCK_RECORD", kBlockRecordTable, 2 + static_cast<int>(std::size(kBlocks)));
        WriteBlockRecord("*Model_Space", kModelSpace);
        WriteBlockRecord("*Paper_Space", kPaperSpace);
        for (const BlockDefinition& block : kBlocks)
            WriteBlockRecord(block.name, block.recordHandle);
        out_.Text(0, "ENDTAB");

        out_.Text(0, "ENDSEC");
    }

    void WriteBlockRecord(const char* name, std::uint64_t handle) {
        out_.Text(0, "BLOCK_RECORD");
        out_.Handle(5, handle);
        out_.Handle(330, kBlockRecordTable);
        out_.Text(100, "AcDbSymbolTableRecord");
        out_.Text(100, "AcDbBlockTableRecord");
        out_.Text(2, name);
    }

    // Names the record as owner of the block's start only. Entities inside take theirs from
    // owner_, which must be set to the same record beforehand.
    void BeginBlock(const char* name, std::uint64_t recordHandle) {
        out_.Text(0, "BLOCK");
        out_.Handle(5, handle_++);
        out_.Handle(330, recordHandle);
        out_.Text(100, "AcDbEntity");
        out_.Text(8, "0");
        out_.Text(100, "AcDbBlockBegin");
        out_.Text(2, name);
        out_.Integer(70, 0);
        out_.Point(10, 0, 0);
        out_.Text(3, name);
        out_.Text(1, "");
    }
    void EndBlock(std::uint64_t recordHandle) {
        out_.Text(0, "ENDBLK");
        out_.Handle(5, handle_++);
        out_.Handle(330, recordHandle);
        out_.Text(100, "AcDbEntity");
        out_.Text(8, "0");
        out_.Text(100, "AcDbBlockEnd");
    }

    void WriteBlocks() {
        out_.Text(0, "SECTION");
        out_.Text(2, "BLOCKS");
        // Both layout blocks stay empty here, because the entities of model space go into the
        // ENTITIES section.
        for (auto [name, record] :
             {std::pair{"*Model_Space", kModelSpace}, std::pair{"*Paper_Space", kPaperSpace}}) {
            BeginBlock(name, record);
            EndBlock(record);
        }

        owner_ = kBlocks[0].recordHandle;
        BeginBlock(kBlocks[0].name, owner_);
        // The remainder picks the column and the quotient the row, so the holes sit at (0, 0),
        // (10, 0), (0, 10) and (10, 10).
        for (int i = 0; i < 4; ++i)
            WriteCircle("CUT", 10.0 * (i % 2), 10.0 * (i / 2), 2.5);
        EndBlock(owner_);

        owner_ = kBlocks[1].recordHandle;
        BeginBlock(kBlocks[1].name, owner_);
        WriteLine("CUT", 0, 0, 60, 0);
        // DXF arcs run counter-clockwise, in degrees. From 270 to 90 around (60, 10) this one goes
        // from (60, 0) through (70, 10) to (60, 20), joining the ends of the two long lines.
        WriteArc("CUT", 60, 10, 10, 270, 90);
        WriteLine("CUT", 60, 20, 0, 20);
        WriteLine("CUT", 0, 20, 0, 0);
        // The nested block, already defined above. Its holes span 17.5 to 32.5 across and 2.5 to
        // 17.5 up, inside the bracket.
        WriteInsert("0", kBlocks[0].name, 20, 5);
        EndBlock(owner_);

        owner_ = kBlocks[2].recordHandle;
        BeginBlock(kBlocks[2].name, owner_);
        const double x[] = {0, 30, 30, 0};
        const double y[] = {0, 0, 12, 12};
        // A bulge is the tangent of a quarter of the arc's angle. 0.41421356 is the tangent of
        // 22.5 degrees, so both short sides bow outward as 90-degree arcs while the long ones stay
        // straight.
        const double bulge[] = {0, 0.41421356, 0, 0.41421356};
        WritePolyline("CUT", x, y, bulge, 4, true);
        EndBlock(owner_);

        // Entities from here on belong to model space, which also makes BeginEntity consider a
        // linetype and colour for them.
        owner_ = kModelSpace;
        out_.Text(0, "ENDSEC");
    }

    // Writes the groups that entities have in common and ends with the subclass marker, so the
    // groups of the shape itself must follow directly.
    void BeginEntity(const char* kind, const char* layer, const char* subclass) {
        out_.Text(0, kind);
        out_.Handle(5, handle_++);
        if (extraGroups_) {
            out_.Text(102, "{ACAD_XDICTIONARY");
            // The dictionary takes a handle of its own, so an entity with extra groups uses up
            // two.
            out_.Handle(360, handle_++);
            out_.Text(102, "}");
        }
        out_.Handle(330, owner_);
        out_.Text(100, "AcDbEntity");
        out_.Text(8, layer);
        // Exporters that keep per-entity properties write linetype and colour on every entity.
        if (owner_ == kModelSpace && (handle_ & 1) != 0) {
            out_.Text(6, "Continuous");
            // handle_ has already moved past this entity. If it is now 287, which is odd and
            // divisible by 7, the colour is 1; the remainder keeps colours within 1 to 7.
            out_.Integer(62, 1 + static_cast<int>(handle_ % 7));
        }
        out_.Text(100, subclass);
    }

    void WriteLine(const char* layer, double x0, double y0, double x1, double y1) {
        BeginEntity("LINE", layer, "AcDbLine");
        out_.Point(10, x0, y0);
        out_.Point(11, x1, y1);
    }
    void WriteCircle(const char* layer, double x, double y, double radius) {
        BeginEntity("CIRCLE", layer, "AcDbCircle");
        out_.Point(10, x, y);
        out_.Real(40, radius);
    }
    void WriteArc(const char* layer, double x, double y, double radius, double start, double end) {
        // DXF treats an arc as a circle with limits: centre and radius stand under the circle's
        // marker, the two angles under a second one.
        BeginEntity("ARC", layer, "AcDbCircle");
        out_.Point(10, x, y);
        out_.Real(40, radius);
        out_.Text(100, "AcDbArc");
        out_.Real(50, start);
        out_.Real(51, end);
    }
    // Each array holds count values. bulge[i] shapes the segment leaving vertex i, which for the
    // last vertex of a closed outline leads back to the first.
    void WritePolyline(const char* layer, const double* x, const double* y, const double* bulge, int count,
                       bool closed) {
        BeginEntity("LWPOLYLINE", layer, "AcDbPolyline");
        out_.Integer(90, count);
        out_.Integer(70, closed ? 1 : 0);
        out_.Real(43, 0);
        for (int i = 0; i < count; ++i) {
            out_.Real(10, x[i]);
            out_.Real(20, y[i]);
            if (bulge[i] != 0.0)
                out_.Real(42, bulge[i]);
        }
    }
    void WriteInsert(const char* layer, const char* block, double x, double y) {
        BeginEntity("INSERT", layer, "AcDbBlockReference");
        out_.Text(2, block);
        out_.Point(10, x, y);
    }

    // A clamped cubic through a wavy row of control points, with uniform interior knots.
    void WriteSpline(double x, double y) {
        const int controlCount = 4 + random_.Below(5);
        // A cubic needs four more knots than control points, so 4 to 8 points give 8 to 12 knots.
        const int knotCount = controlCount + 4;
        BeginEntity("SPLINE", "CUT", "AcDbSpline");
        out_.Real(210, 0);
        out_.Real(220, 0);
        out_.Real(230, 1);
        out_.Integer(70, 8);
        out_.Integer(71, 3);
        out_.Integer(72, knotCount);
        out_.Integer(73, controlCount);
        out_.Integer(74, 0);
        // Passed as text because Real would print this value as 1e-10.
        out_.Text(42, "0.0000000001");
        out_.Text(43, "0.0000000001");
        const int interior = controlCount - 3;
        for (int i = 0; i < knotCount; ++i) {
            // Clamping repeats the first and last knots four times, so the curve starts and ends
            // on its outer control points. Five points make two spans and the knots 0, 0, 0, 0,
            // 0.5, 1, 1, 1, 1. There is at least one span, so the division below is defined.
            const int step = std::min(std::max(i - 3, 0), interior);
            out_.Real(40, static_cast<double>(step) / interior);
        }
        for (int i = 0; i < controlCount; ++i)
            out_.Point(10, x + 8.0 * i, y + random_.Between(-6, 6));
    }

    void WriteRandomEntity(CamDrawingCounts& counts) {
        // Only this anchor point is kept on the sheet; the shape built from it can reach past the
        // edge.
        const double x = random_.Between(0, width_);
        const double y = random_.Between(0, height_);
        const int roll = random_.Below(100);
        // The limits are running totals out of 100: 45 lines, 30 arcs, 8 circles, 10 polylines, 4
        // splines and 3 inserts on average.
        if (roll < 45) {
            const double length = random_.Between(1, 60);
            const double angle = random_.Between(0, 2 * std::numbers::pi);
            WriteLine("CUT", x, y, x + length * std::cos(angle), y + length * std::sin(angle));
            ++counts.lines;
        } else if (roll < 75) {
            // The end is this angle plus a sweep, wrapped at 360. Start 300 with sweep 100 ends at
            // 40, and an end below the start means the arc passes through 0.
            const double start = random_.Between(0, 360);
            WriteArc("CUT", x, y, random_.Between(1, 40), start,
                     std::fmod(start + random_.Between(10, 300), 360));
            ++counts.arcs;
        } else if (roll < 83) {
            WriteCircle("CUT", x, y, random_.Between(1, 20));
            ++counts.circles;
        } else if (roll < 93) {
            WriteRandomPolyline(x, y);
            ++counts.polylines;
        } else if (roll < 97) {
            WriteSpline(x, y);
            ++counts.splines;
        } else {
            WriteInsert(random_.Below(2) ? "CUT" : "MARK", kBlocks[random_.Below(3)].name, x, y);
            ++counts.inserts;
        }
    }

    // A solid hatch over a rectangle (one polyline boundary path), or a linear dimension.
    void WriteOtherEntity(CamDrawingCounts& counts) {
        const double x = random_.Between(0, width_);
        const double y = random_.Between(0, height_);
        const double w = random_.Between(5, 50);
        const double h = random_.Between(5, 50);
        // Counted ahead of the branch because the hatch returns early.
        ++counts.others;
        if (random_.Below(2) == 0) {
            BeginEntity("HATCH", "FILL", "AcDbHatch");
            out_.Point(10, 0, 0);
            out_.Point(210, 0, 0, 1);
            out_.Text(2, "SOLID");
            out_.Integer(70, 1);
            out_.Integer(71, 0);
            out_.Integer(91, 1);
            out_.Integer(92, 2);
            // No bulges are announced here, so each vertex below is just x and y. Group 73 closes
            // the path, which is why the first corner is not repeated, and the 4 in group 93 must
            // match the corners.
            out_.Integer(72, 0);
            out_.Integer(73, 1);
            out_.Integer(93, 4);
            const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            for (const auto& corner : corners) {
                out_.Real(10, corner[0]);
                out_.Real(20, corner[1]);
            }
            out_.Integer(97, 0);
            out_.Integer(75, 0);
            out_.Integer(76, 1);
            out_.Integer(98, 1);
            out_.Real(10, x);
            out_.Real(20, y);
            return;
        }
        BeginEntity("DIMENSION", "DIM", "AcDbDimension");
        out_.Text(2, "*D1");
        // The dimension line runs 10 below the measured edge, which goes from (x, y) to (x + w,
        // y), and the text sits at its middle.
        out_.Point(10, x + w, y - 10);
        out_.Point(11, x + w / 2, y - 10);
        out_.Integer(70, 32);
        out_.Text(1, "");
        out_.Text(3, "Standard");
        out_.Text(100, "AcDbAlignedDimension");
        out_.Point(13, x, y);
        out_.Point(14, x + w, y);
        out_.Real(50, 0);
        out_.Text(100, "AcDbRotatedDimension");
    }

    // A part outline: a rectangle with rounded corners, or an open zigzag.
    void WriteRandomPolyline(double x, double y) {
        std::vector<double> px, py, bulge;
        if (random_.Below(2)) {
            const double w = random_.Between(20, 200), h = random_.Between(20, 120);
            const double r = random_.Between(1, 10);
            const double corner = std::tan(std::numbers::pi / 8);
            // Each rounded corner takes two vertices, and the first carries the bulge. With w 100
            // and r 5 the bottom side runs from (5, 0) to (95, 0) and an arc leads to (100, 5).
            // Since r stays within 10 and the sides are at least 20, the corners cannot overlap.
            const double points[8][3] = {{r, 0, 0},     {w - r, 0, corner}, {w, r, 0},     {w, h - r, corner},
                                         {w - r, h, 0}, {r, h, corner},     {0, h - r, 0}, {0, r, corner}};
            for (const auto& p : points) {
                px.push_back(x + p[0]);
                py.push_back(y + p[1]);
                bulge.push_back(p[2]);
            }
            WritePolyline("CUT", px.data(), py.data(), bulge.data(), 8, true);
        } else {
            const int count = 3 + random_.Below(8);
            for (int i = 0; i < count; ++i) {
                px.push_back(x + 10.0 * i);
                py.push_back(y + random_.Between(-5, 5));
                // About one segment in three is curved. The second draw happens only for those, so
                // the number of draws varies between outlines.
                bulge.push_back(random_.Below(3) == 0 ? random_.Between(-1, 1) : 0.0);
            }
            WritePolyline("CUT", px.data(), py.data(), bulge.data(), count, false);
        }
    }

    void WriteObjects() {
        out_.Text(0, "SECTION");
        out_.Text(2, "OBJECTS");
        out_.Text(0, "DICTIONARY");
        // The root's single entry points to the group dictionary, which names the root as its
        // owner and is itself empty. Both directions must use the same two handles.
        out_.Handle(5, kRootDictionary);
        out_.Text(330, "0");
        out_.Text(100, "AcDbDictionary");
        out_.Integer(281, 1);
        out_.Text(3, "ACAD_GROUP");
        out_.Handle(350, kGroupDictionary);
        out_.Text(0, "DICTIONARY");
        out_.Handle(5, kGroupDictionary);
        out_.Handle(330, kRootDictionary);
        out_.Text(100, "AcDbDictionary");
        out_.Integer(281, 1);
        out_.Text(0, "ENDSEC");
    }

    GroupWriter out_;
    Random random_;
    double width_ = kSheetWidth;
    double height_ = kSheetHeight;
    // The next handle to give out; each use moves it on, so none is given twice.
    std::uint64_t handle_ = kFirstFreeHandle;
    std::uint64_t owner_ = kModelSpace;
    bool mixed_;
    bool extraGroups_ = false;
};

} // namespace

CamDrawing WriteCamDrawing(const std::string& path, std::size_t entityCount, std::uint64_t seed) {
    // If Write throws, the writer's destructor closes the file and an incomplete drawing stays at
    // path.
    DrawingWriter writer(path, seed, false);
    return writer.Write(entityCount);
}

CamDrawing WriteMixedDrawing(const std::string& path, std::size_t entityCount, std::uint64_t seed) {
    // The flag is the only difference from the plain drawing; it turns on the other entity kinds
    // and the extra groups.
    DrawingWriter writer(path, seed, true);
    return writer.Write(entityCount);
}

} // namespace kwbench
