// Texts of a drawing (layer names and the like) as the interface shows them. A drawing keeps its
// texts as bytes in its own code page ($DWGCODEPAGE, for example ANSI_1252 or ANSI_949; UTF-8 from
// AC1021 on); they are converted for display only, never in the drawing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class CKwDxf;

namespace quadrel {

// The iconv name of a drawing's code page ("ANSI_949" gives "CP949", "DOS850" "CP850"); UTF-8 for
// drawings of version AC1021 and later whatever the code page says; CP1252 when the code page is
// unknown.
std::string CharacterSetOf(std::string_view codePage, std::string_view version);

// text converted to UTF-8. Bytes that do not belong to the character set become U+FFFD, so a
// broken name still shows, and the result is bounded by a few times the input. A character written
// as "\U+00E4" (the form older drawings give characters their code page lacks) shows as itself.
std::string TextForDisplay(std::string_view text, std::string_view codePage, std::string_view version);

// TextForDisplay for the texts of one drawing, its code page and version read once.
class DrawingTextDecoder {
public:
    explicit DrawingTextDecoder(const CKwDxf& drawing);
    DrawingTextDecoder(std::string_view codePage, std::string_view version);
    ~DrawingTextDecoder();
    DrawingTextDecoder(const DrawingTextDecoder&) = delete;
    DrawingTextDecoder& operator=(const DrawingTextDecoder&) = delete;

    std::string operator()(std::string_view text) const;

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

} // namespace quadrel
