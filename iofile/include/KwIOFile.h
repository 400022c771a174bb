// KwIOFile: the file utilities of the editor: the INI settings store, the program log and the dated
// backup copies of files.
#pragma once

#include "KwCheckFile.h"
#include "KwIniFile.h"
#include "KwLogFile.h"
