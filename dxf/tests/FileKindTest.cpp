// What kind of file Open is given: binary DXF read like its ASCII form, files that are no drawing
// refused with their reason, a file cut short kept up to the cut and reported.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <random>

using namespace dxf_text;
using kw::dxf::OpenFailure;

namespace {

// Goes through a temporary file because Save takes a path. The file is read back in binary mode,
// so line ends reach the comparison byte for byte as Save wrote them.
std::string Saved(CKwDxf& drawing) {
    TempFile file("");
    if (drawing.Save(file.Path().c_str()) != 0)
        return "<not saved>";
    std::ifstream in(file.Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A value of one pair in the binary form: the type its code has there.
struct BinaryPair {
    int code;
    std::string text;  // the ASCII form, as the reader gives it back
    std::string bytes; // the binary value
};

// Gives sizeof(Integer) bytes, the lowest first, so the type of the argument sets the width in the
// file. An int16 of -300 is 0xFED4 and comes out as D4 FE.
template <typename Integer>
std::string LittleEndian(Integer value) {
    std::string bytes;
    // Widening to 64 unsigned bits keeps the two's complement pattern of a negative value in the
    // low bytes, and the shifts below then work on an unsigned number.
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(Integer); ++i, bits >>= 8)
        bytes += static_cast<char>(bits & 0xff);
    return bytes;
}

// A binary text ends with a zero byte. It is added as a one-character string because appending the
// literal "\0" would add nothing.
BinaryPair Str(int code, const std::string& text) {
    return {code, text, text + std::string(1, '\0')};
}
// The ASCII text of a real: the shortest that reads back as the same number, with a decimal point.
BinaryPair Real(int code, double value) {
    char text[32];
    // Without a format argument to_chars picks the shortest text that reads back as the same
    // double. It writes no terminating zero, so the string is built from the two pointers.
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string ascii(text, end);
    // 2.0 comes out as "2" and becomes "2.0", while 1e300 comes out with an exponent and stays as
    // it is.
    if (ascii.find_first_of(".e") == std::string::npos)
        ascii += ".0";
    // The bit pattern of the double is written, all eight bytes; passing the value itself would
    // convert it to an integer and lose the fraction.
    return {code, ascii, LittleEndian(std::bit_cast<std::uint64_t>(value))};
}
// The parameter type decides that two bytes are written here and four in Int32, so a code must be
// paired with the helper of its binary width.
BinaryPair Int16(int code, std::int16_t value) {
    return {code, std::to_string(value), LittleEndian(value)};
}
BinaryPair Int32(int code, std::int32_t value) {
    return {code, std::to_string(value), LittleEndian(value)};
}

// A chunk starts with its length in one byte, which limits it to 255 bytes. The caller gives the
// hexadecimal text as well, and it has to describe the same bytes, since nothing here derives one
// from the other.
BinaryPair Chunk(int code, const std::string& bytes, const std::string& hex) {
    return {code, hex, std::string(1, static_cast<char>(bytes.size())) + bytes};
}

std::string Binary(const std::vector<BinaryPair>& pairs, bool wideCodes) {
    // The length is given because the sentinel ends in a zero byte, at which a plain literal would
    // stop: 18 letters and spaces, CR, LF, 1A and 00 make 22.
    std::string file("AutoCAD Binary DXF\r\n\x1a\0", 22);
    for (const BinaryPair& pair : pairs) {
        // Wide files give each code two bytes. Narrow ones use a single byte below 255 and
        // otherwise the escape byte FF followed by two bytes: code 420 is A4 01 in the wide form
        // and FF A4 01 in the narrow one.
        if (wideCodes)
            file += LittleEndian(static_cast<std::uint16_t>(pair.code));
        else if (pair.code < 255)
            file += static_cast<char>(pair.code);
        else
            file += '\xff' + LittleEndian(static_cast<std::uint16_t>(pair.code));
        file += pair.bytes;
    }
    return file;
}

// Writes the text member, not the bytes, so where the two differ on purpose the ASCII file states
// what the reader is expected to make of the binary value.
std::string Ascii(const std::vector<BinaryPair>& pairs) {
    std::string text;
    for (const BinaryPair& pair : pairs)
        text += std::to_string(pair.code) + "\n" + pair.text + "\n";
    return text;
}

// A drawing with a value of every binary type, a long text and a text with a line end in it, and
// enough lines that the binary form is read in several blocks.
std::vector<BinaryPair> SampleDrawing(const std::string& version) {
    std::vector<BinaryPair> pairs = {Str(0, "SECTION"), Str(2, "HEADER"),    Str(9, "$ACADVER"),
                                     Str(1, version),   Str(9, "$INSUNITS"), Int16(70, 4),
                                     Str(0, "ENDSEC"),  Str(0, "SECTION"),   Str(2, "ENTITIES")};
    for (int i = 0; i < 10000; ++i) {
        // The values vary with i to cover signs and sizes: colour numbers run from -20 to 279, the
        // code 420 values stay below 0xFFFFFF, and the reals go from small negative ones with an
        // exponent up to 1e300.
        std::vector<BinaryPair> line = {Str(0, "LINE"),
                                        Str(8, "Layer " + std::to_string(i % 7)),
                                        Int16(62, static_cast<std::int16_t>(i % 300 - 20)),
                                        Int32(420, 0x102030 + i * 977),
                                        Real(10, 0.1 * i),
                                        Real(20, -2.5e-7 * i),
                                        Real(30, 0.0),
                                        Real(11, 1e300),
                                        Real(21, 100.0 * i),
                                        Real(31, 0.0)};
        pairs.insert(pairs.end(), line.begin(), line.end());
    }
    // The binary text has 3000 characters but its ASCII partner only the first 2048, so the two
    // drawings agree only if the binary reader cuts a long text there. In the same way
    // "two\nlines" is paired with "two lines": a line end inside a value has to become a space, or
    // it would break the pairs of a saved ASCII file.
    std::string longText(3000, 'x');
    pairs.insert(pairs.end(), {Str(0, "TEXT"), Str(8, "0"), Real(10, 1.0), Real(20, 2.0), Real(40, 0.5),
                               BinaryPair{1, longText.substr(0, 2048), longText + '\0'}, Str(0, "TEXT"),
                               Str(8, "0"), Chunk(310, std::string("\x00\x9f\xff\x10", 4), "009FFF10"),
                               BinaryPair{160, "-5000000000", LittleEndian(std::int64_t{-5000000000})},
                               BinaryPair{290, "1", "\x01"}, Int32(1071, -7), Int16(1070, -300),
                               BinaryPair{1, "two lines", "two\nlines" + std::string(1, '\0')},
                               Str(0, "ENDSEC"), Str(0, "EOF")});
    return pairs;
}

// Both forms are built from the same pairs and must save to identical bytes, which compares every
// value that Save writes without naming them one by one. AC1009 is tried with narrow codes, the
// later versions with wide ones.
TEST(FileKind, BinaryDrawingsReadAndSaveAsTheirAsciiForm) {
    for (auto [version, wide] :
         {std::pair{"AC1009", false}, std::pair{"AC1015", true}, std::pair{"AC1032", true}}) {
        SCOPED_TRACE(version);
        std::vector<BinaryPair> pairs = SampleDrawing(version);
        CKwDxf binary, ascii;
        ASSERT_EQ(Open(binary, Binary(pairs, wide)), 0);
        ASSERT_EQ(Open(ascii, Ascii(pairs)), 0);
        EXPECT_TRUE(binary.IsReadFromBinary());
        EXPECT_FALSE(ascii.IsReadFromBinary());
        EXPECT_FALSE(binary.IsCutShort());
        // The 10000 lines and the two TEXT entities.
        EXPECT_EQ(binary.GetDataCount(), 10002);
        EXPECT_EQ(Saved(binary), Saved(ascii));
    }
}

// Binary files another program wrote (ezdxf): a LINE on layer Rot, a CIRCLE of colour 3, a polyline.
TEST(FileKind, BinaryDrawingsOfAnotherWriterRead) {
    for (const char* name : {"lines-r12-binary.dxf", "lines-r2000-binary.dxf"}) {
        SCOPED_TRACE(name);
        CKwDxf drawing;
        ASSERT_EQ(drawing.Open((std::string(KW_TEST_DATA_DIR) + "/binary/" + name).c_str()), 0);
        EXPECT_TRUE(drawing.IsReadFromBinary());
        EXPECT_FALSE(drawing.IsCutShort());
        ASSERT_EQ(drawing.EntityRecords().GetCount(), 3u);
        std::vector<std::string> layers, colours;
        for (const auto& entity : drawing.EntityRecords()) {
            layers.emplace_back(entity->m_common.Value(kw::dxf::kCommonLayer));
            colours.emplace_back(entity->m_common.Value(kw::dxf::kCommonColor));
        }
        EXPECT_EQ(layers, (std::vector<std::string>{"Rot", "0", "0"}));
        EXPECT_EQ(colours[1], "3");
        // Values are read at the cursor of the data walk, so the head position is taken first and
        // then one step made, onto the LINE.
        drawing.SetDataHeadPosition();
        drawing.SetDataNextPosition();
        // Zeroed, so that a point the call leaves alone cannot pass for the expected 1.5 or 2.0.
        double a[13][2] = {};
        double* arrays[13];
        for (int i = 0; i < 13; ++i)
            arrays[i] = a[i];
        unsigned int color = 0;
        ASSERT_EQ(drawing.GetDataValue(kw::dxf::kTypeLine, &color, arrays[0], arrays[1], arrays[2], arrays[3],
                                       arrays[4], arrays[5], arrays[6], arrays[7], arrays[8], arrays[9],
                                       arrays[10], arrays[11], arrays[12], nullptr),
                  0);
        EXPECT_EQ(a[3][0], 1.5);
        EXPECT_EQ(a[4][0], 2.0);
    }
}

TEST(FileKind, FilesThatAreNoDrawingAreRefusedWithTheirReason) {
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(18);
    std::string noise(4096, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    struct Case {
        const char* what;
        std::string content;
        OpenFailure failure;
    };
    // Contents with zero bytes inside are built with an explicit length, 14 for the DWG start and
    // 22 for the sentinel. The last two rows are well formed as far as they go, yet without a
    // section they are refused like noise.
    const Case cases[] = {
        {"empty file", "", OpenFailure::kEmptyFile},
        {"DWG file", std::string("AC1015\0\0\0\0\0\0\x1f\x00", 14) + noise, OpenFailure::kDwgFile},
        {"random bytes", noise, OpenFailure::kNoSection},
        {"text without a section", "hello\nworld\n\n\n0\n", OpenFailure::kNoSection},
        {"only the end of file", "  0\nEOF\n", OpenFailure::kNoSection},
        {"binary sentinel only", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), OpenFailure::kNoSection},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CKwDxf drawing;
        EXPECT_EQ(Open(drawing, test.content), -1);
        EXPECT_EQ(drawing.OpenFailureReason(), test.failure);
        EXPECT_EQ(drawing.GetDataCount(), 0);
    }
    // One drawing takes both failures in turn, so the second reason has to replace the first.
    CKwDxf drawing;
    EXPECT_EQ(drawing.Open(std::filesystem::temp_directory_path().c_str()), -1);
    EXPECT_EQ(drawing.OpenFailureReason(), OpenFailure::kDirectory);
    EXPECT_EQ(drawing.Open("no/such/file.dxf"), -1);
    EXPECT_EQ(drawing.OpenFailureReason(), OpenFailure::kCannotOpen);
}

// A cut file still opens with 0; only IsCutShort tells it from a whole one. A missing last line
// end is no cut, because the end of file pair is complete without it.
TEST(FileKind, AFileCutShortKeepsWhatCameBeforeTheCut) {
    const Pairs line = {{0, "LINE"}, {8, "A"}, {10, "1.0"}, {20, "2.0"}, {11, "3.0"}, {21, "4.0"}};
    const std::string whole = Text(Join({Header("AC1015"), Section("ENTITIES", Join({line, line})), End()}));
    const std::string ascii = Ascii(SampleDrawing("AC1015"));
    const std::string binary = Binary(SampleDrawing("AC1015"), true);
    struct Case {
        const char* what;
        std::string content;
        bool cutShort;
        // The exact count, or a negative number where the cut falls at an unreckoned place in the
        // large sample and only a lower bound is checked.
        int entities;
    };
    // The search from the end finds the second LINE, cut after its layer, and that begun entity
    // still counts. The cut in "ENTITIES" leaves "ENTI", so no entity section is entered and the
    // count is 0, though the file still opens.
    const Case cases[] = {
        {"whole", whole, false, 2},
        {"whole, no last line end", whole.substr(0, whole.size() - 1), false, 2},
        {"without the end of file", whole.substr(0, whole.rfind("0\nEOF")), true, 2},
        {"inside the second line", whole.substr(0, whole.rfind("10\n1.0")), true, 2},
        {"inside a value line", whole.substr(0, whole.find("ENTITIES") + 4), true, 0},
        {"ASCII inside its entities", ascii.substr(0, ascii.size() / 2), true, -1},
        {"binary inside its entities", binary.substr(0, binary.size() / 2 + 3), true, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CKwDxf drawing;
        ASSERT_EQ(Open(drawing, test.content), 0);
        EXPECT_EQ(drawing.IsCutShort(), test.cutShort);
        if (test.entities >= 0)
            EXPECT_EQ(drawing.GetDataCount(), test.entities);
        else
            EXPECT_GT(drawing.GetDataCount(), 1000);
    }
}

} // namespace
