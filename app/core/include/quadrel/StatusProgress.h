// A long edit's or save's progress as the status bar shows it: the job's text with the percentage,
// once per whole percent.
#pragma once

#include <KwDxf.h>
#include <functional>
#include <string>

namespace quadrel {

// show gets the text of string number text ("Exploding: %d%%", ...) with the percentage filled in.
// The job always goes on: an edit completes whole.
kw::dxf::Progress StatusProgress(unsigned int text, std::function<void(const std::string&)> show);

} // namespace quadrel
