/*
 * Lays out the data directories below a root, keeps the log there, and reads and writes the option
 * and custom settings through their managers. ChooseDataRoot finds a root that can be written to;
 * InitDataPaths builds all paths from it and has to run before the settings are used. Lines logged
 * while the log path is empty are dropped, and the log is opened by the first line written after
 * that.
 */
#include "quadrel/DataService.h"

#include "kw/Registry.h"

#include <KwIOFile.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace quadrel {

namespace {

// CKwCheckFile names backups "/<title>_<date>(<time>)<extension>" below the directory it is given.
std::string WithoutTrailingSeparator(const std::string& directory) {
    // The size test keeps "/" itself intact; "/q/Data/Log/Old/" becomes "/q/Data/Log/Old", to
    // which the backup name adds its own slash.
    if (directory.size() > 1 && directory.back() == '/')
        return directory.substr(0, directory.size() - 1);
    return directory;
}

bool CanWriteBelow(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::path data = directory / "Data";
    // An existing Data directory decides by itself, because the files go into it; otherwise the
    // parent must allow it to be created. Making entries in a directory takes both write and
    // search permission.
    if (std::filesystem::exists(data, error))
        return access(data.c_str(), W_OK | X_OK) == 0;
    return access(directory.c_str(), W_OK | X_OK) == 0;
}

} // namespace

CDataService::CDataService() : log_(std::make_unique<CKwLogFile>()) {}

CDataService::~CDataService() = default;

void CDataService::InitDataPaths(const std::string& root) {
    // The root must end in a slash, as the names are simply appended: "/q/" gives
    // "/q/Data/Log/Log.txt".
    root_ = root;
    dataDirectory_ = root_ + "Data/";
    logDirectory_ = dataDirectory_ + "Log/";
    oldDirectory_ = logDirectory_ + "Old/";
    iniDirectory_ = dataDirectory_ + "Ini/";
    logFile_ = logDirectory_ + "Log.txt";
    optionFile_ = iniDirectory_ + "Option.ini";
    customFile_ = iniDirectory_ + "Custom.ini";

    CKwCheckFile check;
    // Parents are listed before their children, so each directory is dealt with after the one that
    // contains it.
    for (const std::string* directory : {&dataDirectory_, &logDirectory_, &oldDirectory_, &iniDirectory_})
        check.CheckDirectory(*directory);
    // Must come before the first WriteLog below, which opens the log file.
    check.SaveOldFile(logFile_, WithoutTrailingSeparator(oldDirectory_), kOldLogDays);

    for (const std::string* path : {&root_, &dataDirectory_, &logDirectory_, &oldDirectory_, &iniDirectory_,
                                    &logFile_, &optionFile_, &customFile_})
        WriteLog(*path);
}

void CDataService::WriteLog(const std::string& line) {
    if (logFile_.empty())
        return;
    // Opening on demand also means that a line written after CloseLog opens the log again.
    if (!log_->IsOpenLog())
        log_->OpenLog(logFile_, 1);
    log_->SaveLog(line);
}

void CDataService::CloseLog() {
    log_->CloseLog();
}

bool CDataService::IsLogOpen() const {
    return log_->IsOpenLog() != 0;
}

void CDataService::GetDataOption(OptionData& data) {
    WriteLog("DataService::GetDataOption");
    CDataOptionManager().Read(data, optionFile_);
}

void CDataService::SetDataOption(const OptionData& data) {
    WriteLog("DataService::SetDataOption");
    CDataOptionManager().Write(data, optionFile_);
}

void CDataService::GetDataCustom(CustomData& data) {
    WriteLog("DataService::GetDataCustom");
    CDataCustomManager().Read(data, customFile_);
}

void CDataService::SetDataCustom(const CustomData& data) {
    WriteLog("DataService::SetDataCustom");
    CDataCustomManager().Write(data, customFile_);
}

// The program directory is returned unchanged, so it must already end in a slash; the fallback
// root gets one here. fellBack may be null.
std::string ChooseDataRoot(const std::string& programDirectory, bool* fellBack) {
    if (fellBack)
        *fellBack = false;
    // An installed tree keeps nothing but programs in its bin/, writable or not.
    if (kw::InstalledLibraryDirectory(programDirectory).empty() && CanWriteBelow(programDirectory))
        return programDirectory;
    if (fellBack)
        *fellBack = true;
    // XDG_DATA_HOME counts only as an absolute path, then HOME is tried, then the temporary
    // directory. With HOME set to "/home/me" the root is "/home/me/.local/share/quadrel/".
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    std::string root = (base / "quadrel").string() + "/";
    std::error_code error;
    std::filesystem::create_directories(root, error);
    return root;
}

} // namespace quadrel
