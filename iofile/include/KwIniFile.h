// CKwIniFile: a settings file of [section] headers and key=value lines, held whole in memory. Reads
// answer from the memory copy and add every key asked for and not found, with the default given;
// writes change the memory copy; the whole copy is written back when the object switches to another
// file for a write, and when it is destroyed. The file path is always the last argument.
#pragma once

#include "kw/PtrList.h"

#include <cstddef>
#include <string>

class CKwIniFile {
public:
    // Longest name, key or value kept, in bytes; longer texts are cut at a character boundary.
    static constexpr std::size_t kTextLength = 258;

    CKwIniFile();
    ~CKwIniFile();
    CKwIniFile(const CKwIniFile&) = delete;
    CKwIniFile& operator=(const CKwIniFile&) = delete;

    // Text results point into the object's own storage and stay valid until the next call that
    // changes the content, or the object's destruction. size is not used.
    const char* ReadValue(const char* section, const char* key, const char* defaultValue, int size,
                          const char* path);
    const char* ReadValueString(const char* section, const char* key, const char* defaultValue, int size,
                                const char* path);
    int ReadValueInt(const char* section, const char* key, int defaultValue, int size, const char* path);
    int ReadValue(const char* section, const char* key, int defaultValue, int size, const char* path);
    double ReadValueDouble(const char* section, const char* key, double defaultValue, int size,
                           const char* path);
    double ReadValue(const char* section, const char* key, double defaultValue, int size, const char* path);

    // 0. Nothing reaches the disk before the write-back.
    int WriteValue(const char* section, const char* key, const char* value, const char* path);
    int WriteValueString(const char* section, const char* key, const char* value, const char* path);
    int WriteValueInt(const char* section, const char* key, int value, const char* path);
    int WriteValue(const char* section, const char* key, int value, const char* path);
    int WriteValueDouble(const char* section, const char* key, double value, const char* path);
    int WriteValue(const char* section, const char* key, double value, const char* path);

protected:
    struct IniValue {
        std::string key;
        std::string value;
    };
    struct IniSection {
        std::string name;
        kw::PtrList<IniValue> values;
    };

    // Reads path into the lists; -1 when it cannot be read (the content is then empty for that path).
    int FileOpen(const char* path);
    // Writes the current content back and loads path, unless path is the current file.
    void SwitchTo(const char* path);
    // Writes the lists to path through a temporary file renamed over it; -1 on any failure, which
    // leaves the file as it was, and for a current file that exists but could not be read.
    int FileSave(const char* path);
    static bool GetSectionString(const std::string& line, std::string& name);
    static bool GetKeyValue(const std::string& line, std::string& key, std::string& value);
    void RemoveListIniFile();
    IniSection* FindSection(const std::string& name, bool withKeysOnly);
    IniSection& AddSection(const std::string& name);
    static IniValue* FindValue(IniSection& section, const std::string& key);
    static std::string fileCopy(const char* text);

private:
    std::string m_currentPath;
    bool m_hasPath = false;
    bool m_unreadable = false; // the current file exists but could not be read
    kw::PtrList<IniSection> m_listSections;
};
