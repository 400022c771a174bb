// The byte stream a DXF file is saved through: a bounded buffer in front of a file descriptor that
// formats group pairs and remembers the first write error, so a save can tell a whole file from a
// partial one instead of reporting success after the disk filled up.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CKwDxfOutput {
public:
    // Large enough that a save makes few system calls, small enough that saving never costs memory
    // in proportion to the drawing.
    static constexpr std::size_t kBufferSize = 1 << 20;

    // The descriptor stays the caller's: the stream writes to it and never closes it.
    explicit CKwDxfOutput(int descriptor);
    CKwDxfOutput(const CKwDxfOutput&) = delete;
    CKwDxfOutput& operator=(const CKwDxfOutput&) = delete;

    // One group pair: the code line padded to the width DXF readers expect (two spaces before codes
    // below 10, negative ones included, one space before 10 to 99, none from 100), then the value line.
    // A value is written up to its first line break: a break inside it would give other readers a line
    // that is not part of any pair.
    void WriteGroup(int code, std::string_view value);
    // A comment pair: " 999" and the text.
    void WriteComment(std::string_view text);
    // What WriteGroup writes of a value: the text up to its first line break.
    static std::string_view WrittenValue(std::string_view value);
    // Bytes as they are, for callers that format their own lines.
    void Write(std::string_view bytes);

    // Hands everything buffered to the descriptor; false when any write so far has failed.
    bool Flush();
    bool Failed() const { return failed_; }
    // The errno of the first failed write, 0 while none failed.
    int Error() const { return error_; }

private:
    void Append(const char* bytes, std::size_t size);
    void AppendLine(std::string_view text);
    void Drain();

    int descriptor_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
    int error_ = 0;
};

// The file a save goes to: a fresh file beside the target that replaces it only once it was written
// and closed without error, so a failed save leaves the drawing that was there untouched.
class CKwDxfReplacement {
public:
    CKwDxfReplacement() = default;
    CKwDxfReplacement(const CKwDxfReplacement&) = delete;
    CKwDxfReplacement& operator=(const CKwDxfReplacement&) = delete;
    // Removes the fresh file when Commit was not reached or failed.
    ~CKwDxfReplacement();

    // Creates the fresh file in the target's directory; false when it cannot be created.
    bool Create(const char* target);
    int Descriptor() const { return descriptor_; }
    // Syncs and closes the fresh file and renames it over the target; false at the first error.
    bool Commit();

private:
    void Abandon();

    std::string target_;
    std::string fresh_;
    int descriptor_ = -1;
};
