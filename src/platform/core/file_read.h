#pragma once
// Reads a whole regular file of a bounded size (a script, a level, a save), and says why not
// in the system's words: "no such file or directory", "permission denied", "is a directory",
// or "not a regular file" for a device or a pipe (which would be read for ever), or "larger
// than ..." past the bound. Nothing is read from anything but a regular file.
#include <cstdint>
#include <string>

namespace fb {

// True with the file's bytes in `*text`; false with the reason alone (no path) in `*reason`.
// `largerThan` names the bound in the reason ("16 MiB").
bool ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, const std::string& largerThan, std::string* text,
                     std::string* reason);

}  // namespace fb
