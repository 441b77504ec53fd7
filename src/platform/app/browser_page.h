#pragma once
// What the program needs of the web page it runs in: the options in the page's address, the
// browser's storage, and the record of frame times the page keeps for whoever measures it.
// On the desktop the page calls do nothing, so callers need no build switches; the address
// parsing is plain code, the same on both.
#include <cstdint>
#include <functional>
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

// The page's EXPORT SAVE and IMPORT SAVE: each takes a file of the page's own (in the program's
// memory file system) and answers with the exit code of --export-save or --import-save. The app
// runner sets them from the game's set-up; the page calls them through fb_page_export_save and
// fb_page_import_save (the web build only).
struct PageSaveCalls {
  std::function<int(const std::string& file)> exportTo, importFrom;
};
void SetPageSaveCalls(PageSaveCalls calls);

// Hands one frame's time, its drawing included (seconds), to the page, which keeps them while a
// test asks it to.
void NoteFrame(int64_t frame, float seconds);

}  // namespace fb
