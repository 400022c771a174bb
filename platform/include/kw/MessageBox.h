// The message box of the libraries. Text goes to an installable handler: standard error by default,
// a real dialog in the application, a recorder in tests.
#pragma once

#include <functional>
#include <string>

namespace kw {

using MessageHandler = std::function<void(const std::string& text)>;

void ShowMessage(const std::string& text);

// Installs handler (an empty one restores the standard-error default) and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

} // namespace kw
