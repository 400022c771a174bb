// Menu 129, the menu bar of the main frame, built from the string table.
#pragma once

class wxFileHistory;
class wxMenuBar;

namespace quadrel::ui {

// The recent-file entries go into File > Recent File through history.
wxMenuBar* BuildMenuBar(wxFileHistory& history);

// Menu 128, shown while no document is open: File, View and Help with the entries that make
// sense without a document.
wxMenuBar* BuildMenuBarWithoutDocument(wxFileHistory& history);

} // namespace quadrel::ui
