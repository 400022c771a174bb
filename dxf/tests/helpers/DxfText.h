// Small DXF drawings written from group pairs (the shared builder), opened as drawings, and what the
// reading tests look at in them.
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include "kwtest/DxfText.h"
#include "kwtest/Messages.h"
#include "kwtest/ScratchDirectory.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dxf_text {

// A file of the text in the test process's scratch directory, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& content) : path_(kwtest::WriteScratchFile(content, "drawing.dxf")) {}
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
