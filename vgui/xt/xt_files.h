// Paths, folders and name patterns for the file selectors of the Xt backends.
#pragma once

#include <string>

namespace vxt {

bool isDirectory(const std::string& path);
// name when it is absolute, else name inside dir.
std::string joinPath(const std::string& dir, const std::string& name);
// The path with links, "." and ".." resolved; the path itself when it cannot be.
std::string canonical(const std::string& path);
std::string currentDir();
// The folder holding dir ("/" for a top-level folder).
std::string parentOf(const std::string& dir);
// A pattern string holds one or more shell patterns separated by ";" or
// blanks; an empty one lets every name through.
bool matches(const std::string& patterns, const char* name);
// Listing order: case-insensitive, ties by bytes.
bool byName(const std::string& a, const std::string& b);
// The path to give back for `full`: itself when it fits maxLen characters,
// else relative to the current directory when it lies below it.
std::string pathFor(const std::string& full, int maxLen);
// Why `path` can name no file here: a name longer than the system allows
// (NAME_MAX), a path longer than the system allows (PATH_MAX) or than the
// caller's limit maxLen. Empty when it can.
std::string tooLong(const std::string& path, int maxLen);

// What OK does with the text of a file selector's field: `text` names a
// folder to show or a file to give back, inside `dir` (the folder shown)
// unless it is absolute. The file's path is pathFor's: the caller opens it
// from the current directory, whatever folder the selector shows.
struct Typed {
  enum Kind { Nothing, Folder, File, Refused } kind = Nothing;
  std::string path;  // Folder: the folder, links and ".." resolved; File: the path to give back
  std::string why;   // Refused: why no path can name it (tooLong's text)
};
Typed typedPath(const std::string& dir, const std::string& text, int maxLen);

}  // namespace vxt
