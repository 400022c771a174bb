// Reading a program in the standard dialect, and the choice between the two readings.
#include "KwNC.h"

#include "NcFile.h"
#include "NcLines.h"
#include "NcStandardBlock.h"
#include "NcStandardState.h"

#include <cfloat>
#include <string_view>

// Loads a program file into this object, in the machine dialect, the standard dialect or, for the
// automatic choice, both at once. The file is opened before Clear runs, so a path that cannot be
// opened leaves the earlier content in place. ReadFile then passes each block of bytes to one line
// splitter per dialect, whose lines become entities through ReadBlock or ReadBlockStandard. When
// progress stops the reading, the entities gathered so far are cleared, so half a program never
// remains.
KwNcDialect CKwNC::OpenWithDialect(const char* path, KwNcDialect dialect) {
    std::FILE* file = kw::nc::OpenProgramFile(path);
    if (file == nullptr)
        return m_dialect;
    // A number that names no dialect, say from a settings file edited by hand, asks for the default.
    if (dialect != kKwNcDialectMachine && dialect != kKwNcDialectStandard)
        dialect = kKwNcDialectAuto;
    Clear();
    m_openCancelled = !ReadFile(file, dialect);
    std::fclose(file);
    if (m_openCancelled)
        Clear();
    return m_dialect;
}

bool CKwNC::ReadFile(std::FILE* file, KwNcDialect dialect) {
    // The automatic choice reads both dialects from the same bytes, the standard one into a second
    // object, and keeps the reading with more entities.
    CKwNC standardReading;
    // For the standard dialect alone the entities go straight into this object; otherwise they go
    // into the spare one, so the two readings never mix in one list.
    CKwNC& standard = dialect == kKwNcDialectStandard ? *this : standardReading;
    const bool machine = dialect != kKwNcDialectStandard;
    const bool standardToo = dialect != kKwNcDialectMachine;
    standard.m_dialect = kKwNcDialectStandard;
    ReaderState machineState;
    ReaderState standardIdentifiers;
    kw::nc::StandardState standardState;
    kw::nc::LineSplitter machineLines(false);
    kw::nc::LineSplitter standardLines(true);
    auto readMachine = [&](std::string_view line) { ReadBlock(line.data(), machineState); };
    auto readStandard = [&](std::string_view line) {
        standard.ReadBlockStandard(line, standardState, standardIdentifiers);
    };
    const bool whole = kw::nc::ReadBlocks(file, m_progress, [&](std::string_view bytes) {
        if (machine)
            machineLines.Feed(bytes, readMachine);
        if (standardToo)
            standardLines.Feed(bytes, readStandard);
    });
    // Stopping here skips both Finish steps; the caller clears what was read.
    if (!whole)
        return false;
    if (machine)
        machineLines.Finish(readMachine);
    if (standardToo) {
        // The splitter must finish first: a last line without a line end may still give moves, and
        // only then can the state hand over what it holds back.
        standardLines.Finish(readStandard);
        standard.AddStandardMoves(standardState.Finish(), standardIdentifiers);
    }
    // Only a strictly larger count wins: with 12 entities each the machine reading stays, with 13
    // against 12 the standard one replaces it.
    if (dialect == kKwNcDialectAuto && standardReading.GetDataCount() > GetDataCount())
        TakeContent(standardReading);
    return true;
}

KwNcDialect CKwNC::GetDialect() const {
    return m_dialect;
}

int CKwNC::GetBadArcCount() const {
    return m_badArcCount;
}

void CKwNC::ReadBlockStandard(std::string_view line, kw::nc::StandardState& state, ReaderState& identifiers) {
    AddStandardMoves(state.Read(kw::nc::ReadStandardBlock(line)), identifiers);
}

void CKwNC::AddStandardMoves(const kw::nc::StandardMoves& moves, ReaderState& identifiers) {
    for (int i = 0; i < moves.count; ++i) {
        const kw::nc::StandardMove& move = moves.move[i];
        const double* g = move.geometry;
        if (move.arc)
            AddData_ARC(g[0], g[1], g[2], g[3], g[4], move.clockwise, identifiers);
        else
            AddData_LINE(g[0], g[1], g[2], g[3], identifiers);
        if (move.badArc)
            ++m_badArcCount;
    }
}

void CKwNC::TakeContent(CKwNC& other) {
    m_listEntities = std::move(other.m_listEntities);
    // Both referred to the list just replaced, so a walk has to start again from the head.
    m_position = {};
    m_currentEntity = nullptr;
    m_minX = other.m_minX;
    m_minY = other.m_minY;
    m_maxX = other.m_maxX;
    m_maxY = other.m_maxY;
    m_dialect = other.m_dialect;
    m_badArcCount = other.m_badArcCount;
    other.ClearData();
}
