/*
 * Passes message texts to one replaceable handler shared by the process, standard error by
 * default; SetMessageHandler returns the handler it replaces, and an empty one restores the
 * default.
 */
#include "kw/MessageBox.h"

#include <cstdio>
#include <utility>

namespace kw {
namespace {

void WriteToStandardError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

MessageHandler& CurrentHandler() {
    static MessageHandler handler = WriteToStandardError;
    return handler;
}

} // namespace

void ShowMessage(const std::string& text) {
    CurrentHandler()(text);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    if (!handler)
        handler = WriteToStandardError;
    return std::exchange(CurrentHandler(), std::move(handler));
}

} // namespace kw
