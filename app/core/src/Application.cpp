/*
 * Brings the services up in a fixed order and takes them down again. Start-up settles the data
 * root first, then reads the custom settings through the data service and picks the language from
 * them. Shut-down needs the caller to hand back whether the language library was loaded, since
 * nothing is kept here between the two calls.
 */
#include "quadrel/Application.h"

#include "quadrel/BusinessService.h"
#include "quadrel/DataService.h"
#include "quadrel/Language.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <cstdio>

namespace quadrel {

StartUpResult StartServices(const std::string& programDirectory, long systemLocale) {
    StartUpResult result;
    result.dataRoot = ChooseDataRoot(programDirectory, &result.dataFellBack);
    CDataService* data = GetDataService();
    data->InitDataPaths(result.dataRoot);
    if (result.dataFellBack)
        data->WriteLog("Program directory " + programDirectory +
                       " keeps no data (read-only or installed); data lives in " + result.dataRoot);
    GetBusinessService();
    GetUserService();

    CustomData custom;
    data->GetDataCustom(custom);
    LanguageChoice language = ChooseLanguage(custom.language, systemLocale);
    if (language.loadLibrary)
        result.languageLoaded = LoadLanguageLibrary(programDirectory);
    result.loggedLocale = language.loggedIdentifier;
    char line[64];
    std::snprintf(line, sizeof line, "Local ID = %ld", language.loggedIdentifier);
    data->WriteLog(line);

    data->WriteLog("Load::DataService");
    data->WriteLog("Initialize::DataService");
    return result;
}

// An accessor creates its service when it is missing, so each use is guarded by ServiceExists;
// otherwise shutting down after a partial start would make services just to destroy them. The last
// log lines must precede DestroyServices, which takes the data service with it.
void ShutDownServices(bool languageLoaded) {
    if (ServiceExists("DataService"))
        GetDataService()->WriteLog("Save::DataService");
    if (ServiceExists("BusinessService"))
        GetBusinessService()->ReleaseViewContexts();
    if (ServiceExists("DataService")) {
        CDataService* data = GetDataService();
        data->WriteLog("UnInitialize::DataService");
        data->WriteLog("Close Log");
        if (data->IsLogOpen())
            data->CloseLog();
    }
    DestroyServices();
    if (languageLoaded)
        ReleaseLanguageLibrary();
}

} // namespace quadrel
