// The class registry: which module serves which class identifier, stored as a text file of keys and
// values so that a build tree, an installed tree and a test can each keep their own.
//
// The file holds sections "[key path]" (paths below the classes root, separated by '\') followed by
// "name=value" lines; the name "@" is the key's default value. Values run to the end of the line.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kw {

// The directory of the running program (the directory of /proc/self/exe).
std::filesystem::path ProgramDirectory();

// The private library directory of an installed tree, PREFIX/lib/quadrel beside the programs in
// PREFIX/bin, when it exists; empty otherwise (a build tree keeps what it needs beside its programs).
std::filesystem::path InstalledLibraryDirectory(const std::filesystem::path& programDirectory);

class Registry {
public:
    // $QUADREL_REGISTRY when set; else registry.ini in the program's own directory when it exists
    // (build trees); else registry.ini in the installed tree's library directory when it exists;
    // else $XDG_CONFIG_HOME/quadrel/registry.ini ($HOME/.config when XDG_CONFIG_HOME is unset).
    static std::filesystem::path DefaultPath();

    // The value that names a module for this registry: the path relative to the registry's directory
    // when the module lies in it or below (an installed tree stays valid when moved or staged into a
    // package), else the absolute path.
    std::string ModuleValue(const std::filesystem::path& module) const;
    // The module a value names: an absolute value as it is, a relative one below the registry's
    // directory (never the current directory or the library search path); empty for no value.
    std::filesystem::path ResolveModule(const std::string& value) const;

    explicit Registry(std::filesystem::path file);

    // Reads the file; a missing file is an empty registry. False when it exists but cannot be read.
    bool Load();
    // Writes the whole registry to a temporary file beside it and renames it into place, creating the
    // directory when needed, so a crash never leaves half a registry.
    bool Save() const;

    const std::filesystem::path& File() const { return file_; }

    // name "" is the key's default value.
    void SetValue(const std::string& key, const std::string& name, const std::string& value);
    std::optional<std::string> GetValue(const std::string& key, const std::string& name = "") const;
    void CreateKey(const std::string& key);
    bool HasKey(const std::string& key) const;
    // Removes the key and every key below it.
    void DeleteTree(const std::string& key);
    void DeleteValue(const std::string& key, const std::string& name);
    std::vector<std::string> Keys() const;

private:
    std::filesystem::path file_;
    std::map<std::string, std::map<std::string, std::string>> keys_;
};

} // namespace kw
