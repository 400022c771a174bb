// The notification through which services reach a drawing view, and the view as services see it.
#pragma once

namespace quadrel {

// Codes of the view notification.
inline constexpr int kNotifyCancel = 27;       // value 1 also resets the mode and drag state
inline constexpr int kNotifyRunCommand = 1024; // value: a command identifier
inline constexpr int kNotifySetMode = 1025;    // value: a command identifier

// Command identifiers are the string numbers of the command names.
inline constexpr long kCommandErase = 64417;
inline constexpr long kCommandExplode = 64419;
inline constexpr long kCommandOffset = 64452;

// A drawing view as the services know it: something that answers notifications and has a
// window by which two records of the same view are recognised.
class IDrawingView {
public:
    virtual ~IDrawingView() = default;
    virtual void ViewNotify(int code, long value) = 0;
    virtual const void* ViewWindow() const = 0;
};

} // namespace quadrel
