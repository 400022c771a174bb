// KwIOFile: the file utilities of the editor: the INI settings store, the program log and the dated
// backup copies of files.
#pragma once

#include "KwIniFile.h"
#include "KwLogFile.h"
