// The markers the scripted console writes where a real console service would
// have acted ("[[pause]]", "[[wait 500]]", "[[code page 1251]]"...), and what a
// real run shows in their place. Shared by the scripted console, which writes
// them, and transcript_shown, which reads them, so that the two cannot know
// different sets. A command's marker is the command itself (commands.h).
#pragma once

namespace console {

namespace markers {

inline constexpr char open[] = "[[";
inline constexpr char close[] = "]]";
// Each followed by a blank and its value.
inline constexpr char codePage[] = "code page";
inline constexpr char locale[] = "locale";
inline constexpr char wait[] = "wait";

}  // namespace markers

// What "pause" writes on a POSIX terminal and in the web page before it waits;
// after the key comes a line break. A Windows console's pause writes its own.
inline constexpr char pausePrompt[] = "Press any key to continue . . . ";

}  // namespace console
