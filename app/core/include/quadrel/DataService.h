// The data service: the data directories, the program log and the two settings files.
#pragma once

#include "quadrel/Settings.h"

#include <memory>
#include <string>

class CKwLogFile;

namespace quadrel {

class CDataService {
public:
    CDataService();
    ~CDataService();
    CDataService(const CDataService&) = delete;
    CDataService& operator=(const CDataService&) = delete;

    // Derives every path below root (which ends in '/'), creates the directories, keeps a dated
    // copy of the previous log and starts a fresh log with one line per path.
    void InitDataPaths(const std::string& root);
    void WriteLog(const std::string& line);
    void CloseLog();
    bool IsLogOpen() const;

    void GetDataOption(OptionData& data);
    void SetDataOption(const OptionData& data);
    void GetDataCustom(CustomData& data);
    void SetDataCustom(const CustomData& data);

    const std::string& Root() const { return root_; }
    const std::string& DataDirectory() const { return dataDirectory_; }
    const std::string& LogDirectory() const { return logDirectory_; }
    const std::string& LogFile() const { return logFile_; }
    const std::string& OldDirectory() const { return oldDirectory_; }
    const std::string& IniDirectory() const { return iniDirectory_; }
    const std::string& OptionFile() const { return optionFile_; }
    const std::string& CustomFile() const { return customFile_; }

    // Days a copy of an earlier log is kept.
    static constexpr int kOldLogDays = 7;

private:
    std::unique_ptr<CKwLogFile> log_;
    std::string root_;
    std::string dataDirectory_;
    std::string logDirectory_;
    std::string logFile_;
    std::string oldDirectory_;
    std::string iniDirectory_;
    std::string optionFile_;
    std::string customFile_;
};

// The directory the data lives below: the program's own directory when it can be written and is
// not the bin/ of an installed tree (see kw::InstalledLibraryDirectory), otherwise
// $XDG_DATA_HOME/quadrel/ (or ~/.local/share/quadrel/), so an installed program keeps its settings
// and logs. Both end in '/'. fellBack tells which was chosen.
std::string ChooseDataRoot(const std::string& programDirectory, bool* fellBack);

} // namespace quadrel
