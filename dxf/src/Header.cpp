// HEADER: its variables as read (the table of known ones gives their numbers), the version number,
// and the CLASSES section.
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "Records.h"

#include "kw/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

using namespace kw::dxf;

namespace {

// One row of the table that gives a header variable its number: the number is the row's position,
// which ReadHeader finds by name and stores in the record. ReadHeader checks what it reads against
// neither the group count nor the codes, so a record may hold more, fewer or other groups than its
// row lists.
struct HeaderVariable {
    const char* name;
    // Tells how many entries of codes count. A row such as {"$LIMMIN", 2, {10, 20}} leaves
    // codes[2] at 0, and that 0 is filler, not a group code.
    short groupCount;
    int codes[3];
};

// In the order in which they are written; "$SHADOWPLANELOCATION" has two entries, for a first and a
// second occurrence in a file.
constexpr HeaderVariable kHeaderVariables[] = {
    {"$ACADMAINTVER", 1, {70}},
    {"$ACADVER", 1, {1}},
    {"$ANGBASE", 1, {50}},
    {"$ANGDIR", 1, {70}},
    {"$ATTMODE", 1, {70}},
    {"$AUNITS", 1, {70}},
    {"$AUPREC", 1, {70}},
    {"$CECOLOR", 1, {62}},
    {"$CELTSCALE", 1, {40}},
    {"$CELTYPE", 1, {6}},
    {"$CELWEIGHT", 1, {370}},
    {"$CEPSNID", 1, {390}},
    {"$CEPSNTYPE", 1, {380}},
    {"$CHAMFERA", 1, {40}},
    {"$CHAMFERB", 1, {40}},
    {"$CHAMFERC", 1, {40}},
    {"$CHAMFERD", 1, {40}},
    {"$CLAYER", 1, {8}},
    {"$CMLJUST", 1, {70}},
    {"$CMLSCALE", 1, {40}},
    {"$CMLSTYLE", 1, {2}},
    {"$CSHADOW", 1, {280}},
    {"$DIMADEC", 1, {70}},
    {"$DIMALT", 1, {70}},
    {"$DIMALTD", 1, {70}},
    {"$DIMALTF", 1, {40}},
    {"$DIMALTRND", 1, {40}},
    {"$DIMALTTD", 1, {70}},
    {"$DIMALTTZ", 1, {70}},
    {"$DIMALTU", 1, {70}},
    {"$DIMALTZ", 1, {70}},
    {"$DIMAPOST", 1, {1}},
    {"$DIMASO", 1, {70}},
    {"$DIMASSOC", 1, {280}},
    {"$DIMASZ", 1, {40}},
    {"$DIMATFIT", 1, {70}},
    {"$DIMAUNIT", 1, {70}},
    {"$DIMAZIN", 1, {70}},
    {"$DIMBLK", 1, {1}},
    {"$DIMBLK1", 1, {1}},
    {"$DIMBLK2", 1, {1}},
    {"$DIMCEN", 1, {40}},
    {"$DIMCLRD", 1, {70}},
    {"$DIMCLRE", 1, {70}},
    {"$DIMCLRT", 1, {70}},
    {"$DIMDEC", 1, {70}},
    {"$DIMDLE", 1, {40}},
    {"$DIMDLI", 1, {40}},
    {"$DIMDSEP", 1, {70}},
    {"$DIMEXE", 1, {40}},
    {"$DIMEXO", 1, {40}},
    {"$DIMFAC", 1, {40}},
    {"$DIMGAP", 1, {40}},
    {"$DIMJUST", 1, {70}},
    {"$DIMLDRBLK", 1, {1}},
    {"$DIMLFAC", 1, {40}},
    {"$DIMLIM", 1, {70}},
    {"$DIMLUNIT", 1, {70}},
    {"$DIMLWD", 1, {70}},
    {"$DIMLWE", 1, {70}},
    {"$DIMPOST", 1, {1}},
    {"$DIMRND", 1, {40}},
    {"$DIMSAH", 1, {70}},
    {"$DIMSCALE", 1, {40}},
    {"$DIMSD1", 1, {70}},
    {"$DIMSD2", 1, {70}},
    {"$DIMSE1", 1, {70}},
    {"$DIMSE2", 1, {70}},
    {"$DIMSHO", 1, {70}},
    {"$DIMSOXD", 1, {70}},
    {"$DIMSTYLE", 1, {2}},
    {"$DIMTAD", 1, {70}},
    {"$DIMTDEC", 1, {70}},
    {"$DIMTFAC", 1, {40}},
    {"$DIMTIH", 1, {70}},
    {"$DIMTIX", 1, {70}},
    {"$DIMTM", 1, {40}},
    {"$DIMTMOVE", 1, {70}},
    {"$DIMTOFL", 1, {70}},
    {"$DIMTOH", 1, {70}},
    {"$DIMTOL", 1, {70}},
    {"$DIMTOLJ", 1, {70}},
    {"$DIMTP", 1, {40}},
    {"$DIMTSZ", 1, {40}},
    {"$DIMTVP", 1, {40}},
    {"$DIMTXSTY", 1, {7}},
    {"$DIMTXT", 1, {40}},
    {"$DIMTZIN", 1, {70}},
    {"$DIMUPT", 1, {70}},
    {"$DIMZIN", 1, {70}},
    {"$DISPSILH", 1, {70}},
    {"$DRAGVS", 1, {349}},
    {"$DWGCODEPAGE", 1, {3}},
    {"$ELEVATION", 1, {40}},
    {"$ENDCAPS", 1, {280}},
    {"$EXTMAX", 3, {10, 20, 30}},
    {"$EXTMIN", 3, {10, 20, 30}},
    {"$EXTNAMES", 1, {290}},
    {"$FILLETRAD", 1, {40}},
    {"$FILLMODE", 1, {70}},
    {"$FINGERPRINTGUID", 1, {2}},
    {"$HALOGAP", 1, {280}},
    {"$HANDSEED", 1, {5}},
    {"$HIDETEXT", 1, {280}},
    {"$HYPERLINKBASE", 1, {1}},
    {"$INDEXCTL", 1, {280}},
    {"$INSBASE", 3, {10, 20, 30}},
    {"$INSUNITS", 1, {70}},
    {"$INTERFERECOLOR", 1, {62}},
    {"$INTERFEREOBJVS", 1, {345}},
    {"$INTERFEREVPVS", 1, {346}},
    {"$INTERSECTIONCOLOR", 1, {70}},
    {"$INTERSECTIONDISPLAY", 1, {280}},
    {"$JOINSTYLE", 1, {280}},
    {"$LIMCHECK", 1, {70}},
    {"$LIMMAX", 2, {10, 20}},
    {"$LIMMIN", 2, {10, 20}},
    {"$LTSCALE", 1, {40}},
    {"$LUNITS", 1, {70}},
    {"$LUPREC", 1, {70}},
    {"$LWDISPLAY", 1, {290}},
    {"$MAXACTVP", 1, {70}},
    {"$MEASUREMENT", 1, {70}},
    {"$MENU", 1, {1}},
    {"$MIRRTEXT", 1, {70}},
    {"$OBSCOLOR", 1, {70}},
    {"$OBSLTYPE", 1, {280}},
    {"$ORTHOMODE", 1, {70}},
    {"$PDMODE", 1, {70}},
    {"$PDSIZE", 1, {40}},
    {"$PELEVATION", 1, {40}},
    {"$PEXTMAX", 3, {10, 20, 30}},
    {"$PEXTMIN", 3, {10, 20, 30}},
    {"$PINSBASE", 3, {10, 20, 30}},
    {"$PLIMCHECK", 1, {70}},
    {"$PLIMMAX", 2, {10, 20}},
    {"$PLIMMIN", 2, {10, 20}},
    {"$PLINEGEN", 1, {70}},
    {"$PLINEWID", 1, {40}},
    {"$PROJECTNAME", 1, {1}},
    {"$PROXYGRAPHICS", 1, {70}},
    {"$PSLTSCALE", 1, {70}},
    {"$PSTYLEMODE", 1, {290}},
    {"$PSVPSCALE", 1, {40}},
    {"$PUCSBASE", 1, {2}},
    {"$PUCSNAME", 1, {2}},
    {"$PUCSORG", 3, {10, 20, 30}},
    {"$PUCSORGBACK", 3, {10, 20, 30}},
    {"$PUCSORGBOTTOM", 3, {10, 20, 30}},
    {"$PUCSORGFRONT", 3, {10, 20, 30}},
    {"$PUCSORGLEFT", 3, {10, 20, 30}},
    {"$PUCSORGRIGHT", 3, {10, 20, 30}},
    {"$PUCSORGTOP", 3, {10, 20, 30}},
    {"$PUCSORTHOREF", 1, {2}},
    {"$PUCSORTHOVIEW", 1, {70}},
    {"$PUCSXDIR", 3, {10, 20, 30}},
    {"$PUCSYDIR", 3, {10, 20, 30}},
    {"$QTEXTMODE", 1, {70}},
    {"$REGENMODE", 1, {70}},
    {"$SHADEDGE", 1, {70}},
    {"$SHADEDIF", 1, {70}},
    {"$SHADOWPLANELOCATION", 1, {40}},
    {"$SKETCHINC", 1, {40}},
    {"$SKPOLY", 1, {70}},
    {"$SORTENTS", 1, {280}},
    {"$SPLFRAME", 1, {70}},
    {"$SPLINESEGS", 1, {70}},
    {"$SPLINETYPE", 1, {70}},
    {"$SURFTAB1", 1, {70}},
    {"$SURFTAB2", 1, {70}},
    {"$SURFTYPE", 1, {70}},
    {"$SURFU", 1, {70}},
    {"$SURFV", 1, {70}},
    {"$TDCREATE", 1, {40}},
    {"$TDINDWG", 1, {40}},
    {"$TDUCREATE", 1, {40}},
    {"$TDUPDATE", 1, {40}},
    {"$TDUSRTIMER", 1, {40}},
    {"$TDUUPDATE", 1, {40}},
    {"$TEXTSIZE", 1, {40}},
    {"$TEXTSTYLE", 1, {7}},
    {"$THICKNESS", 1, {40}},
    {"$TILEMODE", 1, {70}},
    {"$TRACEWID", 1, {40}},
    {"$TREEDEPTH", 1, {70}},
    {"$UCSBASE", 1, {2}},
    {"$UCSNAME", 1, {2}},
    {"$UCSORG", 3, {10, 20, 30}},
    {"$UCSORGBACK", 3, {10, 20, 30}},
    {"$UCSORGBOTTOM", 3, {10, 20, 30}},
    {"$UCSORGFRONT", 3, {10, 20, 30}},
    {"$UCSORGLEFT", 3, {10, 20, 30}},
    {"$UCSORGRIGHT", 3, {10, 20, 30}},
    {"$UCSORGTOP", 3, {10, 20, 30}},
    {"$UCSORTHOREF", 1, {2}},
    {"$UCSORTHOVIEW", 1, {70}},
    {"$UCSXDIR", 3, {10, 20, 30}},
    {"$UCSYDIR", 3, {10, 20, 30}},
    {"$UNITMODE", 1, {70}},
    {"$USERI1", 1, {70}},
    {"$USERI2", 1, {70}},
    {"$USERI3", 1, {70}},
    {"$USERI4", 1, {70}},
    {"$USERI5", 1, {70}},
    {"$USERR1", 1, {40}},
    {"$USERR2", 1, {40}},
    {"$USERR3", 1, {40}},
    {"$USERR4", 1, {40}},
    {"$USERR5", 1, {40}},
    {"$USRTIMER", 1, {70}},
    {"$VERSIONGUID", 1, {2}},
    {"$VISRETAIN", 1, {70}},
    {"$WORLDVIEW", 1, {70}},
    {"$XCLIPFRAME", 1, {290}},
    {"$XEDIT", 1, {290}},
    {"$FASTZOOM", 1, {70}},
    {"$GRIDMODE", 1, {70}},
    {"$GRIDUNIT", 2, {10, 20}},
    {"$SNAPANG", 1, {50}},
    {"$SNAPBASE", 2, {10, 20}},
    {"$SNAPISOPAIR", 1, {70}},
    {"$SNAPMODE", 1, {70}},
    {"$SNAPSTYLE", 1, {70}},
    {"$SNAPUNIT", 2, {10, 20}},
    {"$VIEWCTR", 2, {10, 20}},
    {"$VIEWDIR", 3, {10, 20, 30}},
    {"$VIEWSIZE", 1, {40}},
    {"$LASTSAVEDBY", 1, {1}},
    {"$DIMFRAC", 1, {70}},
    {"$STYLESHEET", 1, {1}},
    {"$OLESTARTUP", 1, {290}},
    {"$DIMFXL", 1, {40}},
    {"$DIMFXLON", 1, {70}},
    {"$DIMJOGANG", 1, {40}},
    {"$DIMTFILL", 1, {70}},
    {"$DIMTFILLCLR", 1, {70}},
    {"$DIMARCSYM", 1, {70}},
    {"$DIMLTYPE", 1, {6}},
    {"$DIMLTEX1", 1, {6}},
    {"$DIMLTEX2", 1, {6}},
    {"$CAMERADISPLAY", 1, {290}},
    {"$LENSLENGTH", 1, {40}},
    {"$CAMERAHEIGHT", 1, {40}},
    {"$STEPSPERSEC", 1, {40}},
    {"$STEPSIZE", 1, {40}},
    {"$3DDWFPREC", 1, {40}},
    {"$PSOLWIDTH", 1, {40}},
    {"$PSOLHEIGHT", 1, {40}},
    {"$LOFTANG1", 1, {40}},
    {"$LOFTANG2", 1, {40}},
    {"$LOFTMAG1", 1, {40}},
    {"$LOFTMAG2", 1, {40}},
    {"$LOFTPARAM", 1, {70}},
    {"$LOFTNORMALS", 1, {280}},
    {"$LATITUDE", 1, {40}},
    {"$LONGITUDE", 1, {40}},
    {"$NORTHDIRECTION", 1, {40}},
    {"$TIMEZONE", 1, {70}},
    {"$LIGHTGLYPHDISPLAY", 1, {280}},
    {"$TILEMODELIGHTSYNCH", 1, {280}},
    {"$CMATERIAL", 1, {347}},
    {"$SOLIDHIST", 1, {280}},
    {"$SHOWHIST", 1, {280}},
    {"$DWFFRAME", 1, {280}},
    {"$DGNFRAME", 1, {280}},
    {"$REALWORLDSCALE", 1, {290}},
    {"$SHADOWPLANELOCATION", 1, {40}},
};
// Positions in the table serve as variable numbers, so a row put in or taken out shifts the number
// of every row after it. This stops the build when the count changes; it does not notice two rows
// that trade places.
static_assert(std::size(kHeaderVariables) == 267);

// Pairs the text of $ACADVER with a small number that grows from version to version, so numbers
// can be compared for older and newer. ReadHeader uses -1 for a text that is not in the table,
// which lies below all of them.
struct VersionName {
    std::string_view acadVersion;
    int number;
};

// Versions after AC1021 share the structure of AC1021 for every kind the drawing keeps.
constexpr VersionName kVersions[] = {
    {"AC1006", 1}, {"AC1009", 2}, {"AC1012", 3}, {"AC1014", 4}, {"AC1015", 5},
    {"AC1018", 6}, {"AC1021", 7}, {"AC1024", 8}, {"AC1027", 9}, {"AC1032", 10},
};

} // namespace

// Reads pairs until one of code 0 or until no pair can be read, then works out m_version from the
// records it collected. The pair that ended the section is left in m_code and m_value. A file that
// breaks off in the middle keeps the variables read up to there, and the result is 0 in that case
// too.
int CKwDxf::ReadHeader(LineReader& file) {
    // Every variable is kept as it was read, in its order, with all of its groups; groups before the
    // first variable name are kept in a record without name.
    RemoveListHeader(m_listHeader);
    m_code = 0;
    // The record that groups are being added to. The list owns it; the plain pointer stays good
    // after the move below because moving a unique_ptr hands over the object without relocating
    // it.
    HeaderRecord* variable = nullptr;
    while (GetGroupValueCode(file) == 0) {
        // A code-0 pair ends the section: its ENDSEC, or the next section's start (or any other pair
        // of code 0) where the file lacks it.
        if (m_code == 0)
            break;
        // Code 9 starts a variable, and the groups after it belong to it until the next code 9. So
        // 9 $EXTMIN, 10, 20, 30 becomes one record with three codes and three values. The null
        // test catches a group that comes before any name, so there is a record to hold it.
        if (m_code == 9 || variable == nullptr) {
            auto record = std::make_unique<HeaderRecord>();
            record->present = true;
            // Stays -1 for a name the table does not have and for the record without name; such
            // records are kept all the same.
            record->index = -1;
            variable = record.get();
            m_listHeader.AddTail(std::move(record));
            // Tells a record begun by a code 9 pair, even one with an empty name, from the one
            // that holds the groups before the first name.
            variable->named = m_code == 9;
            if (m_code == 9) {
                variable->name.assign(m_value);
                // A plain search from the front, since the table is not in alphabetical order
                // throughout ($FASTZOOM follows $XEDIT). The match is exact, including case, and a
                // name listed twice gets the lower position.
                for (std::size_t index = 0; index < std::size(kHeaderVariables); ++index)
                    if (variable->name == kHeaderVariables[index].name) {
                        variable->index = static_cast<short>(index);
                        break;
                    }
                // The name pair is not a value of the variable. A record begun by another code
                // does not come through here: the group that opened it goes on to be stored as its
                // first value.
                continue;
            }
        }
        // The first group alone decides the type, so this test has to come before the value is
        // added below.
        if (variable->values.empty())
            variable->valueType = static_cast<short>(GetValueType(static_cast<unsigned short>(m_code)));
        // codes and values grow together: codes[i] is the code that values[i] was read with.
        variable->codes.push_back(m_code);
        variable->values.emplace_back(m_value);
        // The count is held to what a short can take: with 40000 groups it reads 32767, where a
        // bare cast would give -25536. The two vectors still hold every group, so their size is
        // the full count.
        variable->groupCount = static_cast<short>(std::min<std::size_t>(variable->values.size(), SHRT_MAX));
    }
    // Set anew for each header, so that the version of a drawing read before does not linger when
    // this one has no $ACADVER, has one without a value, or names a version not in the table.
    m_version = -1;
    for (auto& record : m_listHeader) {
        if (record->name != "$ACADVER" || record->values.empty())
            continue;
        // The text must match in full: "AC1015" gives 5.
        for (const VersionName& version : kVersions)
            if (record->values[0] == version.acadVersion)
                m_version = version.number;
        // The first $ACADVER with a value settles the version, even when its text is unknown;
        // later ones are not looked at.
        break;
    }
    return 0;
}

// Replaces the class list with the CLASS records found up to ENDSEC or until no pair can be read.
// Pairs outside a class record that are neither CLASS nor ENDSEC are stepped over. The result is 0
// however the loop ends.
int CKwDxf::ReadClasses(LineReader& file) {
    RemoveListClasses(m_listClasses);
    // A class that ends without its last group leaves the next class (or the end of the section)
    // as the current pair; it is taken from there instead of being read past.
    bool pairIsCurrent = false;
    for (;;) {
        // The flag is tested first because a read would replace the current pair, and the class
        // whose start it is would be lost.
        if (!pairIsCurrent && GetGroupValueCode(file) != 0)
            break;
        // A held pair is used for one pass only. Were the flag left set, a pair that is neither
        // ENDSEC nor CLASS would be looked at again and again without a further read.
        pairIsCurrent = false;
        if (CurrentIs(0, "ENDSEC"))
            break;
        if (CurrentIs(0, "CLASS")) {
            auto record = std::make_unique<GroupRecord>(kClass);
            ReadCommonFormat(*record, file, true, 0);
            m_listClasses.AddTail(std::move(record));
            // Code 0 here means that reading the record stopped on the start of something else.
            // With a class cut short before another, the current pair is already 0 CLASS, and the
            // next pass takes it without reading. With any other code the pair belonged to this
            // class, and the next pass reads on.
            pairIsCurrent = m_code == 0;
        }
    }
    return 0;
}
