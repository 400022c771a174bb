// The parts of start-up and shut-down that need no toolkit: services, data directories, log,
// language. The application object calls them around its own window work.
#pragma once

#include <string>

namespace quadrel {

struct StartUpResult {
    std::string dataRoot;      // where Data/ lives, ending in '/'
    bool dataFellBack = false; // the program's directory could not be written
    bool languageLoaded = false;
    long loggedLocale = 0;
};

// Creates the data service and starts its log below the data root, then the business and user
// services; chooses the language (the library is looked for below programDirectory only) and
// writes "Local ID = %ld", "Load::DataService" and "Initialize::DataService".
StartUpResult StartServices(const std::string& programDirectory, long systemLocale);

// Writes "Save::DataService", releases the view contexts, writes "UnInitialize::DataService" and
// "Close Log", closes the log, destroys the services in reverse order and releases the language
// library when one was loaded.
void ShutDownServices(bool languageLoaded);

} // namespace quadrel
