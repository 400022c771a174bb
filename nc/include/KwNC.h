// KwNC: an NC cutting program (G-code text) read as LINE and ARC entities in the plane z = 0, walked and
// queried with the same member functions and meanings as a drawing, so that the application can show an
// NC program exactly like a drawing. Editing and size members exist only so that the application can
// call either class the same way; they do nothing.
#pragma once

#include "kw/EntityValues.h"
#include "kw/Progress.h"
#include "kw/PtrList.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

namespace kw::nc {
class StandardState;
struct StandardMoves;
} // namespace kw::nc

// One LINE or ARC of the program. What every entity shares (the name "ByLayer", first 0 and second 1,
// the reset z extents) is not stored per entity: a program of a million blocks stays small.
struct KwNcEntity {
    std::uint32_t identifier = 0; // entity sequence number in the program, from 0
    unsigned char selected = 0;
    unsigned char clockwise = 0; // 1 for an arc the program runs clockwise (G02, or a right-turning G05)
    unsigned char type = 0;      // kw::kTypeLine or kw::kTypeArc
    double extents[4];           // min x, min y, max x, max y
    // LINE: start x, y, 0, end x, y, 0. ARC: centre x, y, 0, radius, start and end angle in degrees,
    // running counter-clockwise from start to end.
    double geometry[6] = {0, 0, 0, 0, 0, 0};
};

// The G-code dialects a program can be read in; the numbers are those of the setting that chooses one.
// Machine: the dialect of the machines the reader was written for, where every motion line starts
// with G and a two-digit code. Standard: the RS-274 forms most CAM software writes (G1, modal motion
// lines, N numbers, comments, R-form arcs). Auto: both readings, keeping the one with more entities
// and the machine one on a tie.
enum KwNcDialect : int { kKwNcDialectAuto = 0, kKwNcDialectMachine = 1, kKwNcDialectStandard = 2 };

class CKwNC {
public:
    CKwNC();
    ~CKwNC();
    CKwNC(const CKwNC&) = delete;
    CKwNC& operator=(const CKwNC&) = delete;

    // Reads the program at path; a file that cannot be opened keeps the previous content. Always 0:
    // callers test GetDataCount.
    int Open(const char* path);
    // Reads the program at path in the given dialect (Open reads the machine dialect) and returns the
    // dialect of the reading now held: Machine or Standard, never Auto. A file that cannot be opened
    // keeps the previous content and its dialect. A number that names no dialect counts as Auto.
    KwNcDialect OpenWithDialect(const char* path, KwNcDialect dialect);
    int Clear();
    // Bytes of the file read of its size (total 0 when it has none, as a pipe), called while Open reads,
    // after each read of up to a MiB and last with done equal to total. Answering false stops the reading:
    // the content is then empty and IsOpenCancelled true. Both dialects of an automatic choice come from one
    // reading.
    void SetProgress(kw::Progress progress) { m_progress = std::move(progress); }
    // Whether the last Open was stopped by the progress function.
    bool IsOpenCancelled() const { return m_openCancelled; }
    // The dialect the content was read in; Machine for an empty object.
    KwNcDialect GetDialect() const;
    // Arcs of the content that no machine would cut as written (a radius that cannot reach the end, an
    // end off the circle of the centre): each is drawn as a straight line to its end point. Only the
    // standard reading checks arcs; 0 for a machine reading.
    int GetBadArcCount() const;

    // Walk.
    int GetDataCount();
    int SetDataHeadPosition();
    bool IsDataAvailable();
    int SetDataNextPosition(); // throws std::invalid_argument past the end
    int GetDataParams(char& name, unsigned int& type, unsigned long& identifier, unsigned int& count,
                      bool& selected);
    int GetDataLineParams(unsigned int& first, unsigned int& second, unsigned long& colour, char* text);
    // LINE: a0..a5 = start x, y, 0, end x, y, 0. ARC: a0..a2 = centre x, y, 0, a3 start angle, a4 end
    // angle, a6 radius. Other outputs untouched.
    int GetDataValue(unsigned int type, double& a0, double& a1, double& a2, double& a3, double& a4,
                     double& a5, double& a6, double& a7, double& a8, double* a9, double* a10, double* a11,
                     double* a12, char** texts);
    // The drawing's form of the same query: arrays a0..a12 receive element 0 as above; the colour
    // number of an NC entity is 0.
    int GetDataValue(unsigned int type, unsigned int* colourNumber, double* a0, double* a1, double* a2,
                     double* a3, double* a4, double* a5, double* a6, double* a7, double* a8, double* a9,
                     double* a10, double* a11, double* a12, char** texts);
    // min x, min y, min z, max x, max y of the current entity; maxZ is not written.
    int GetCurrentDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                             double& maxZ);
    // The box of the whole program, z from 0 to 1; the reset values when there are no entities.
    int GetDrawFit(double& x0, double& y0, double& z0, double& x1, double& y1, double& z1);

    // Selection by identifier.
    int SetDataSelected(unsigned long identifier);
    int SetDataUnSelected(unsigned long identifier);
    int SetDataUnSelectedAll();

    // Members of the drawing that an NC program has no use for.
    int GetDrawingSize(double& x0, double& y0, double& z0, double& x1, double& y1, double& z1); // -1
    int SetDrawingSize(double x0, double y0, double z0, double x1, double y1, double z1);       // -1
    int ModifyExplode(double splineTolerance, double lineTolerance, double radiusTolerance, int method);
    int SetBlocksName(char* name);
    int ReleaseBlocksName(char* name);
    int SetBlocksDataHeadPosition();
    bool IsBlocksDataAvailable(); // false
    int SetBlocksDataNextPosition();
    int GetBlocksDataParams(unsigned int& type, unsigned int& count);
    int GetBlocksDataLineParams(unsigned int& first, unsigned int& second, unsigned long& colour, char* text);
    int GetBlocksDataValue(unsigned int type, unsigned int* colourNumber, double* a0, double* a1, double* a2,
                           double* a3, double* a4, double* a5, double* a6, double* a7, double* a8, double* a9,
                           double* a10, double* a11, double* a12, char** texts);
    int GetBlocksDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                            double& maxZ);
    int GetDataBlocksParams(char& blockName, double& x, double& y, double& z);
    int GetBlocksDataBlocksParams(char& layer, char& blockName, double& x, double& y, double& z);

    // Beyond the shared interface: whether the current entity runs clockwise in the program.
    bool IsCurrentDataClockwise() const;

protected:
    // Reader state while a file is read.
    struct ReaderState {
        double x = 0.0;
        double y = 0.0;
        bool absolute = true;
        std::uint32_t nextIdentifier = 0;
    };

    // Reads the file in the dialect, Machine, Standard or Auto; false when the progress function
    // stopped it.
    bool ReadFile(std::FILE* file, KwNcDialect dialect);
    void TakeContent(CKwNC& other);
    // One line of each dialect; a machine line ends at its first zero byte.
    void ReadBlock(const char* line, ReaderState& state);
    void ReadBlockStandard(std::string_view line, kw::nc::StandardState& state, ReaderState& identifiers);
    void AddStandardMoves(const kw::nc::StandardMoves& moves, ReaderState& identifiers);
    void Read_G00(const char* words, ReaderState& state);
    void Read_G01(const char* words, ReaderState& state);
    void Read_G02(const char* words, ReaderState& state);
    void Read_G03(const char* words, ReaderState& state);
    void Read_G05(const char* words, ReaderState& state);
    void Read_Circular(const char* words, ReaderState& state, bool clockwise);

    void AddData(std::uint32_t type, const double geometry[6], bool clockwise, ReaderState& state);
    void AddData_LINE(double x0, double y0, double x1, double y1, ReaderState& state);
    void AddData_ARC(double centreX, double centreY, double radius, double startAngle, double endAngle,
                     bool clockwise, ReaderState& state);
    void SetMinMax(KwNcEntity& entity);
    void SetMinMax_Line(KwNcEntity& entity);
    void SetMinMax_Arc(KwNcEntity& entity);
    void ClearData();

private:
    kw::PtrList<KwNcEntity> m_listEntities;
    kw::PtrList<KwNcEntity>::Position m_position;
    KwNcEntity* m_currentEntity = nullptr;
    double m_minX, m_minY, m_maxX, m_maxY;
    KwNcDialect m_dialect = kKwNcDialectMachine;
    int m_badArcCount = 0;
    kw::Progress m_progress;
    bool m_openCancelled = false;
};
