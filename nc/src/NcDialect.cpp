// Reading a program in the standard dialect, and the choice between the two readings.
#include "KwNC.h"

#include "NcFile.h"
#include "NcStandardBlock.h"
#include "NcStandardState.h"

#include <cfloat>
#include <string_view>

namespace {

// Characters of one line kept for interpretation, as in the machine dialect; the rest of a longer
// line is dropped rather than read as a line of its own.
constexpr std::size_t kLineLength = 2047;

// Reads one line into buffer; a carriage return ends a line as a line feed does, so that files with
// any of the three line ends read alike (the empty line between CR and LF carries nothing). False at
// the end of the file.
bool ReadLine(std::FILE* file, char (&buffer)[kLineLength], std::size_t& length) {
    length = 0;
    int c = 0;
    bool readAny = false;
    while ((c = getc_unlocked(file)) != EOF) {
        readAny = true;
        if (c == '\n' || c == '\r')
            break;
        if (length < kLineLength)
            buffer[length++] = static_cast<char>(c);
    }
    return readAny;
}

} // namespace

KwNcDialect CKwNC::OpenWithDialect(const char* path, KwNcDialect dialect) {
    std::FILE* file = kw::nc::OpenProgramFile(path);
    if (file == nullptr)
        return m_dialect;
    // A number that names no dialect, say from a settings file edited by hand, asks for the default.
    if (dialect != kKwNcDialectMachine && dialect != kKwNcDialectStandard)
        dialect = kKwNcDialectAuto;
    Clear();
    if (dialect == kKwNcDialectStandard) {
        ReadFileStandard(file);
    } else {
        ReadFile(file);
        if (dialect == kKwNcDialectAuto) {
            std::rewind(file);
            CKwNC standard;
            standard.ReadFileStandard(file);
            if (standard.GetDataCount() > GetDataCount())
                TakeContent(standard);
        }
    }
    std::fclose(file);
    return m_dialect;
}

KwNcDialect CKwNC::GetDialect() const {
    return m_dialect;
}

int CKwNC::GetBadArcCount() const {
    return m_badArcCount;
}

void CKwNC::ReadFileStandard(std::FILE* file) {
    m_dialect = kKwNcDialectStandard;
    ReaderState identifiers;
    kw::nc::StandardState state;
    auto add = [&](const kw::nc::StandardMoves& moves) {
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
    };
    char line[kLineLength];
    std::size_t length = 0;
    while (ReadLine(file, line, length))
        add(state.Read(kw::nc::ReadStandardBlock(std::string_view(line, length))));
    add(state.Finish());
}

void CKwNC::TakeContent(CKwNC& other) {
    m_listEntities = std::move(other.m_listEntities);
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
