// The files of the shared corpus of public drawings and programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kwtest {

// The corpus folder (its "dxf" and "nc" folders hold the files); it may be missing.
std::filesystem::path CorpusDirectory();

// The regular files below folder at any depth, sorted by path; with an extension (".dxf"), only the
// files whose extension is that one in any letter case. Empty when the folder does not exist.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder,
                                              const std::string& extension = "");

// The corpus's DXF drawings and its NC programs.
std::vector<std::filesystem::path> CorpusDrawings();
std::vector<std::filesystem::path> CorpusPrograms();

} // namespace kwtest
