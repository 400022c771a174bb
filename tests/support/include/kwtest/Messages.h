// Message handlers for tests: one that keeps messages quiet and one that records them, each putting
// back the handler that was there when it goes.
#pragma once

#include "kw/MessageBox.h"

#include <string>
#include <vector>

namespace kwtest {

// Messages the code under test shows (expected ones, say) go nowhere while it lives.
class QuietMessages {
public:
    QuietMessages() : previous_(kw::SetMessageHandler([](const std::string&) {})) {}
    ~QuietMessages() { kw::SetMessageHandler(previous_); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    kw::MessageHandler previous_;
};

// Collects the messages shown while it lives.
class MessageRecorder {
public:
    MessageRecorder()
        : previous_(kw::SetMessageHandler([this](const std::string& text) { messages.push_back(text); })) {}
    ~MessageRecorder() { kw::SetMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> messages;

private:
    kw::MessageHandler previous_;
};

} // namespace kwtest
