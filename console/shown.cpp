/*
 * Walks the transcript once, left to right, copying plain text and parsing what stands between the
 * marker brackets as a command. Two things carry over from one round to the next: the read
 * position and whether text is being translated to Windows-1251. The first cut-off or unknown
 * marker ends the walk and discards the text gathered so far.
 */
#include "shown.h"

#include "commands.h"
#include "cp1251.h"
#include "markers.h"

namespace console {

namespace {

// The space belongs to the match: "code page 1251" starts with "code page", "code pages" does not.
// Text shorter than the name simply compares unequal.
bool startsWith(const std::string& text, const std::string& name) {
    return text.compare(0, name.size() + 1, name + ' ') == 0;
}

}  // namespace

Shown shownInPlaceOfMarkers(const std::string& transcript, const std::string& pause,
                            bool codePages) {
    const std::string open = markers::open, close = markers::close;
    Shown shown;
    bool cp1251 = false;
    std::string::size_type at = 0;
    for (;;) {
        std::string::size_type start = transcript.find(open, at);
        std::string text = transcript.substr(at, start == std::string::npos ? start : start - at);
        // Translated before the marker behind it is read, so a code page change affects only later
        // text.
        shown.text += cp1251 ? cp1251FromUtf8(text) : text;
        if (start == std::string::npos) break;
        std::string::size_type end = transcript.find(close, start + open.size());
        if (end == std::string::npos)
            return {"", "a marker without its end at byte " + std::to_string(start)};
        std::string marker = transcript.substr(start + open.size(), end - start - open.size());
        // Every command but the pause shows nothing, a refused one too: it is
        // known all the same.
        Command command = parseCommand(marker);
        if (command.kind == Command::Kind::pause) {
            // Added as given, even while 1251 is selected.
            shown.text += pause;
        } else if (startsWith(marker, markers::codePage)) {
            // Selecting another page, say 866, turns the translation off again.
            cp1251 = codePages && marker == std::string(markers::codePage) + " 1251";
        } else if (command.kind == Command::Kind::unknown && !startsWith(marker, markers::locale) &&
                   !startsWith(marker, markers::wait)) {
            return {"", "unknown marker " + open + marker + close + " at byte " +
                            std::to_string(start)};
        }
        at = end + close.size();
    }
    return shown;
}

}  // namespace console
