// The class registry as a text file.
#include "kw/Registry.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace kw {

// On Linux this link names the running executable, so the result does not depend on the current
// directory. It is empty if the link cannot be read.
std::filesystem::path ProgramDirectory() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// For a program in /usr/bin this is /usr/lib/quadrel. The ".." is removed by text alone, and the
// result is empty unless the directory exists.
std::filesystem::path InstalledLibraryDirectory(const std::filesystem::path& programDirectory) {
    if (programDirectory.empty())
        return {};
    const auto directory = (programDirectory / ".." / "lib" / "quadrel").lexically_normal();
    std::error_code error;
    return std::filesystem::is_directory(directory, error) ? directory : std::filesystem::path();
}

// The first match wins: the file named in the environment, one beside the program, one in the
// installed library directory, then the user's configuration. The first and last are returned
// without checking that they exist, so a registry yet to be written has a path too.
std::filesystem::path Registry::DefaultPath() {
    if (const char* named = std::getenv("QUADREL_REGISTRY"); named && *named)
        return named;
    const auto directory = ProgramDirectory();
    std::error_code error;
    if (!directory.empty() && std::filesystem::exists(directory / "registry.ini", error))
        return directory / "registry.ini";
    if (const auto installed = InstalledLibraryDirectory(directory);
        !installed.empty() && std::filesystem::exists(installed / "registry.ini", error))
        return installed / "registry.ini";
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = std::filesystem::temp_directory_path();
    return config / "quadrel" / "registry.ini";
}

Registry::Registry(std::filesystem::path file) : file_(std::move(file)) {}

namespace {

// The registry's directory as an absolute path without symbolic links where it exists.
std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(file, error).parent_path();
    const auto canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

} // namespace

// Gives a module below the registry's directory a relative name, so the two can be moved together.
// Other modules, and the directory itself, keep the path they came with. ResolveModule is the
// reverse.
std::string Registry::ModuleValue(const std::filesystem::path& module) const {
    const auto relative = module.lexically_relative(DirectoryOf(file_));
    const bool below = !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
    return below ? relative.string() : module.string();
}

// A relative value is joined to the registry's directory, never to the library search path or the
// current directory; an empty one stays empty.
std::filesystem::path Registry::ResolveModule(const std::string& value) const {
    if (value.empty())
        return {};
    const std::filesystem::path path(value);
    return path.is_absolute() ? path : (DirectoryOf(file_) / path).lexically_normal();
}

namespace {

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    // A carriage return is dropped at the end as well, so files with Windows line ends read the
    // same.
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// Replaces what was in memory. A missing file counts as an empty registry and succeeds; false
// means that the file exists but could not be opened.
bool Registry::Load() {
    keys_.clear();
    std::error_code error;
    if (!std::filesystem::exists(file_, error))
        return true;
    std::ifstream in(file_);
    if (!in)
        return false;
    std::string line;
    std::string key;
    bool inKey = false;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            key = line.substr(1, line.size() - 2);
            // Looking the key up creates it, so a section without values is still known to HasKey.
            keys_[key];
            inKey = true;
            continue;
        }
        // The first equals sign ends the name, so a value may contain more of them. Lines without
        // one, or before the first section, are skipped.
        const auto equals = line.find('=');
        if (!inKey || equals == std::string::npos)
            continue;
        std::string name = Trimmed(line.substr(0, equals));
        // "@" stands in the file for a key's default value, whose name in memory is empty; Save
        // writes it back the same way.
        if (name == "@")
            name.clear();
        keys_[key][name] = Trimmed(line.substr(equals + 1));
    }
    return true;
}

// Writes a temporary file in the same directory and renames it over the old one, so a reader sees
// either the old registry or the new one. The process number keeps two programs from sharing a
// temporary file.
bool Registry::Save() const {
    std::error_code error;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), error);
    auto temporary = file_;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        if (!out)
            return false;
        out << "; Quadrel class registry: in-process servers and their identifiers\n";
        for (const auto& [key, values] : keys_) {
            out << '[' << key << "]\n";
            for (const auto& [name, value] : values)
                out << (name.empty() ? "@" : name) << '=' << value << '\n';
        }
        if (!out.flush())
            return false;
    }
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

void Registry::SetValue(const std::string& key, const std::string& name, const std::string& value) {
    // A value is one line of the file.
    std::string line = value;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    keys_[key][name] = line;
}

// Tells a missing key or value, which gives nullopt, from a value that is present but empty.
// Unlike the index operator, find does not create the key.
std::optional<std::string> Registry::GetValue(const std::string& key, const std::string& name) const {
    const auto found = keys_.find(key);
    if (found == keys_.end())
        return std::nullopt;
    const auto value = found->second.find(name);
    if (value == found->second.end())
        return std::nullopt;
    return value->second;
}

void Registry::CreateKey(const std::string& key) {
    keys_[key];
}

bool Registry::HasKey(const std::string& key) const {
    return keys_.count(key) != 0;
}

void Registry::DeleteTree(const std::string& key) {
    // The separator belongs to the prefix, so deleting "Key\A" takes "Key\A\B" with it but leaves
    // "Key\AB".
    const std::string prefix = key + '\\';
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first == key || it->first.compare(0, prefix.size(), prefix) == 0)
            it = keys_.erase(it);
        else
            ++it;
    }
}

void Registry::DeleteValue(const std::string& key, const std::string& name) {
    const auto found = keys_.find(key);
    if (found != keys_.end())
        found->second.erase(name);
}

std::vector<std::string> Registry::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : keys_)
        keys.push_back(entry.first);
    return keys;
}

} // namespace kw
