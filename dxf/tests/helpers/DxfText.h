// Small DXF drawings written from group pairs, for tests that show one reading rule each.
#pragma once

#include "KwDxf.h"

#include "kw/MessageBox.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dxf_text {

using Pairs = std::vector<std::pair<int, std::string>>;

// The pairs as DXF text with the given line end.
inline std::string Text(const Pairs& pairs, const char* lineEnd = "\n") {
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + lineEnd + value + lineEnd;
    return text;
}

inline Pairs Join(std::initializer_list<Pairs> parts) {
    Pairs all;
    for (const Pairs& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Pairs Section(const std::string& name, const Pairs& body) {
    Pairs pairs = {{0, "SECTION"}, {2, name}};
    pairs.insert(pairs.end(), body.begin(), body.end());
    pairs.push_back({0, "ENDSEC"});
    return pairs;
}

inline Pairs Header(const std::string& acadVersion) {
    return Section("HEADER", {{9, "$ACADVER"}, {1, acadVersion}});
}

inline Pairs End() {
    return {{0, "EOF"}};
}

// A file in the test's temporary directory that is removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& content) {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kwdxf-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".dxf");
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Opens the text as a drawing.
inline int Open(CKwDxf& drawing, const std::string& content) {
    TempFile file(content);
    return drawing.Open(file.Path().c_str());
}

// Collects the messages shown while it lives.
class MessageRecorder {
public:
    MessageRecorder() {
        previous_ = kw::SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageRecorder() { kw::SetMessageHandler(previous_); }
    std::vector<std::string> messages;

private:
    kw::MessageHandler previous_;
};

// The entity records of a drawing in list order.
inline std::vector<const kw::dxf::Entity*> Entities(const CKwDxf& drawing) {
    std::vector<const kw::dxf::Entity*> entities;
    for (const auto& entity : drawing.EntityRecords())
        entities.push_back(entity.get());
    return entities;
}

// The values of one query, each array of the given length.
struct Values {
    explicit Values(std::size_t length) {
        for (auto& array : arrays)
            array.assign(length + 1, -12345.0);
        for (int i = 0; i < 13; ++i)
            pointers[i] = arrays[i].data();
        texts[0] = text;
    }
    std::vector<double> arrays[13];
    double* pointers[13];
    char text[256] = {};
    char* texts[1];
    unsigned int color = 0;
};

} // namespace dxf_text
