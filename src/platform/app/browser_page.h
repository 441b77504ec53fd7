#pragma once
// What the program needs of the web page it runs in: the options in the page's address, the
// browser's storage, and the record of frame times the page keeps for whoever measures it.
// On the desktop the page calls do nothing, so callers need no build switches; the address
// parsing is plain code, the same on both.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

// The query string of a page's address (with or without its leading '?') as command-line
// arguments in the same words: "?level=3&start&seed=5" gives --level 3 --start --seed 5.
// Only the options that make sense in a page are taken (level, character, seed, scene, frames,
// and the flags start, idle, arena, timing); any other key is skipped with one log line, so a
// link carrying a tracker's parameters still starts the game. Values are percent-decoded
// ('+' is a space); a flag given a value other than 1 or true is left out. The arguments are
// then checked by ParseAppOptions like any others.
std::vector<std::string> ArgsFromQuery(std::string_view query);

// The query string of the page the program runs in (empty on the desktop).
std::string PageQuery();

// The folder the browser's storage (IndexedDB) backs, which the page mounts before the
// program starts; empty on the desktop.
std::string BrowserDataDir();

// Copies the data folder to the browser's storage now rather than at the next flush the
// page has scheduled (the program's end). Nothing on the desktop.
void FlushBrowserStorage();

// Hands one frame's work time (seconds) to the page, which keeps them while a test asks it to.
void NoteFrame(int64_t frame, float seconds);

}  // namespace fb
