// The window the editor's first view of a drawing or program shows, for `quadrel-cli info`.
#pragma once

#include <nlohmann/json.hpp>

class CKwDxf;
class CKwNC;

namespace cli {

// [x0, y0, x1, y1] of the Draw control's window after the editor's first fit, in a view of the
// editor's default size drawn offscreen; null for a source without entities or when the Draw control
// cannot be created.
nlohmann::json FirstViewWindow(CKwDxf& drawing);
nlohmann::json FirstViewWindow(CKwNC& program);

} // namespace cli
