// The INI store: reading a file into sections and keys, answering reads and writes from memory and
// writing the whole content back.
#include "KwIniFile.h"

#include "IniText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// Characters of one line kept; no line the store writes is longer (name or key, '=', value).
constexpr std::size_t kLineLength = 2 * CKwIniFile::kTextLength + 8;

std::string TextOf(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

// Reads one line without its newline, cut at a zero byte and at kLineLength; false at the end.
bool GetLineCode(std::FILE* file, std::string& line) {
    line.clear();
    bool readAny = false;
    bool ended = false; // a zero byte ends the line's text
    int c = 0;
    while ((c = getc_unlocked(file)) != EOF) {
        readAny = true;
        if (c == '\n')
            break;
        if (c == '\0')
            ended = true;
        if (!ended && line.size() < kLineLength)
            line.push_back(static_cast<char>(c));
    }
    return readAny;
}

// The length of line without trailing carriage returns and line feeds.
std::size_t GetStringLength(const std::string& line) {
    std::size_t length = line.size();
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n'))
        --length;
    return length;
}

} // namespace

CKwIniFile::CKwIniFile() = default;

CKwIniFile::~CKwIniFile() {
    if (m_hasPath)
        FileSave(m_currentPath.c_str());
    RemoveListIniFile();
}

std::string CKwIniFile::fileCopy(const char* text) {
    return kw::ini::BoundedText(TextOf(text), kTextLength);
}

bool CKwIniFile::GetSectionString(const std::string& line, std::string& name) {
    std::size_t length = GetStringLength(line);
    if (length < 2 || line[0] != '[')
        return false;
    std::size_t close = line.find(']');
    if (close != length - 1)
        return false;
    name = kw::ini::BoundedText(std::string_view(line).substr(1, close - 1), kTextLength);
    return true;
}

bool CKwIniFile::GetKeyValue(const std::string& line, std::string& key, std::string& value) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    // The line end goes, as for headers: a value ending in carriage returns could not come back as
    // written, since every round through the file would drop one more.
    std::size_t end = std::max(GetStringLength(line), equals + 1);
    key = kw::ini::BoundedText(std::string_view(line).substr(0, equals), kTextLength);
    value = kw::ini::BoundedText(std::string_view(line).substr(equals + 1, end - equals - 1), kTextLength);
    return true;
}

void CKwIniFile::RemoveListIniFile() {
    m_listSections.RemoveAll();
}

CKwIniFile::IniSection* CKwIniFile::FindSection(const std::string& name, bool withKeysOnly) {
    for (auto& section : m_listSections)
        if (section->name == name && (!withKeysOnly || !section->values.IsEmpty()))
            return section.get();
    return nullptr;
}

CKwIniFile::IniSection& CKwIniFile::AddSection(const std::string& name) {
    auto section = std::make_unique<IniSection>();
    section->name = name;
    IniSection& added = *section;
    m_listSections.AddTail(std::move(section));
    return added;
}

CKwIniFile::IniValue* CKwIniFile::FindValue(IniSection& section, const std::string& key) {
    for (auto& value : section.values)
        if (value->key == key)
            return value.get();
    return nullptr;
}

// Moving to another file writes the current content back first, for reads as for writes: dropping it
// on a read would lose the writes made to it.
void CKwIniFile::SwitchTo(const char* path) {
    if (m_hasPath && m_currentPath == TextOf(path))
        return;
    if (m_hasPath)
        FileSave(m_currentPath.c_str());
    FileOpen(path);
}

int CKwIniFile::FileOpen(const char* path) {
    RemoveListIniFile();
    m_currentPath = TextOf(path);
    m_hasPath = true;
    m_unreadable = false;
    std::FILE* file = std::fopen(m_currentPath.c_str(), "r");
    if (file == nullptr) {
        // A missing file is an empty one; a file that is there but cannot be read must not be
        // replaced by the little that this object learns about it.
        m_unreadable = errno != ENOENT;
        return -1;
    }
    std::string line, name, key, value;
    IniSection* section = nullptr; // nothing before the first header belongs anywhere
    while (GetLineCode(file, line)) {
        if (GetSectionString(line, name)) {
            // A section named again continues the earlier one.
            section = FindSection(name, false);
            if (section == nullptr)
                section = &AddSection(name);
        } else if (section != nullptr && GetKeyValue(line, key, value)) {
            section->values.AddTail(std::make_unique<IniValue>(IniValue{key, value}));
        }
    }
    m_unreadable = std::ferror(file) != 0;
    std::fclose(file);
    return m_unreadable ? -1 : 0;
}

const char* CKwIniFile::ReadValue(const char* section, const char* key, const char* defaultValue, int,
                                  const char* path) {
    SwitchTo(path);
    std::string sectionName = fileCopy(section);
    std::string keyName = fileCopy(key);
    // A section without keys is not searched, so the key then goes into a new section of that name.
    IniSection* found = FindSection(sectionName, true);
    if (found == nullptr)
        found = &AddSection(sectionName);
    IniValue* value = FindValue(*found, keyName);
    if (value == nullptr) {
        auto added = std::make_unique<IniValue>(IniValue{keyName, fileCopy(defaultValue)});
        value = added.get();
        found->values.AddTail(std::move(added));
    }
    return value->value.c_str();
}

const char* CKwIniFile::ReadValueString(const char* section, const char* key, const char* defaultValue,
                                        int size, const char* path) {
    return ReadValue(section, key, defaultValue, size, path);
}

int CKwIniFile::ReadValueInt(const char* section, const char* key, int defaultValue, int size,
                             const char* path) {
    std::string text = kw::ini::FormatInteger(defaultValue);
    return kw::ini::ParseInteger(ReadValue(section, key, text.c_str(), size, path));
}

int CKwIniFile::ReadValue(const char* section, const char* key, int defaultValue, int size,
                          const char* path) {
    return ReadValueInt(section, key, defaultValue, size, path);
}

double CKwIniFile::ReadValueDouble(const char* section, const char* key, double defaultValue, int size,
                                   const char* path) {
    std::string text = kw::ini::FormatDouble(defaultValue);
    return kw::ini::ParseDouble(ReadValue(section, key, text.c_str(), size, path));
}

double CKwIniFile::ReadValue(const char* section, const char* key, double defaultValue, int size,
                             const char* path) {
    return ReadValueDouble(section, key, defaultValue, size, path);
}

int CKwIniFile::WriteValue(const char* section, const char* key, const char* value, const char* path) {
    SwitchTo(path);
    std::string sectionName = fileCopy(section);
    std::string keyName = fileCopy(key);
    IniSection* found = FindSection(sectionName, false);
    if (found == nullptr)
        found = &AddSection(sectionName);
    if (IniValue* existing = FindValue(*found, keyName))
        existing->value = fileCopy(value);
    else
        found->values.AddTail(std::make_unique<IniValue>(IniValue{keyName, fileCopy(value)}));
    return 0;
}

int CKwIniFile::WriteValueString(const char* section, const char* key, const char* value, const char* path) {
    return WriteValue(section, key, value, path);
}

int CKwIniFile::WriteValueInt(const char* section, const char* key, int value, const char* path) {
    return WriteValue(section, key, kw::ini::FormatInteger(value).c_str(), path);
}

int CKwIniFile::WriteValue(const char* section, const char* key, int value, const char* path) {
    return WriteValueInt(section, key, value, path);
}

int CKwIniFile::WriteValueDouble(const char* section, const char* key, double value, const char* path) {
    return WriteValue(section, key, kw::ini::FormatDouble(value).c_str(), path);
}

int CKwIniFile::WriteValue(const char* section, const char* key, double value, const char* path) {
    return WriteValueDouble(section, key, value, path);
}
