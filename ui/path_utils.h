// Path-name utilities. Names are taken apart the way the program always did
// with DOS names: ":" ends a drive letter and "\" separates directories. On
// this machine "/" is the native separator and is taken everywhere "\" is, so
// both "C:\DIR\FILE" and "/home/user/file" come apart as expected. Names with
// a drive letter give the same results as they always did; no separator is
// ever rewritten.
#pragma once

#include <string>
#include <string_view>

#include "ui/short_string.h"

namespace ui {

// The longest file name that JustFileName gives; longer names are cut.
inline constexpr std::size_t kFileNameField = 64;

constexpr bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// A letter followed by ":" at the start of the name.
bool HasDriveLetter(std::string_view name);

// Sets `position` to the 1-based position of the last "." in the name (0 when
// there is none). True when a "." exists and no separator follows it.
bool HasExtension(std::string_view name, int& position);

// With an extension: the name up to and including its last "." followed by
// ext. Without one: name + "." + ext.
ShortString ForceExtension(std::string_view name, std::string_view ext);

// The text after the last ":" or separator, cut to 64 characters; the whole
// name (also cut) when it holds neither.
ShortString JustFileName(std::string_view name);

// The text before the last ":" or separator: empty when there is none; the
// first character alone when the separator is the first character; up to and
// including the separator when it is ":" or follows ":" ("C:\FILE" gives
// "C:\", "C:FILE" gives "C:"); otherwise up to but excluding it
// ("C:\DIR\FILE" gives "C:\DIR", "/home/user" gives "/home").
ShortString JustPathName(std::string_view name);

// The path followed by a separator unless it ends in ":" or a separator. The
// separator added is "\" for a path with a drive letter or one that uses only
// "\", otherwise "/". An empty path gives "/", the root.
ShortString AddBackslash(std::string_view path);

// The full name of a file, against the process's current directory.
//
// This machine has no drives; the current directory stands for the current
// directory of every drive. So:
//  - "X:" followed by a separator is already full: the name itself;
//  - "X:rest" is the current directory, a separator and the rest;
//  - a name that starts with a separator is already full: the name itself
//    (there is no current drive letter to put in front);
//  - any other name is the current directory, a separator and the name.
// A separator is never doubled (the root directory already ends in one). When
// the current directory cannot be read, or the full name would not fit in
// 255 characters, the result is the name relative to the current directory
// (the rest after "X:"), which names the same file.
ShortString FullPathName(std::string_view name);
// The same against a given current directory.
ShortString FullPathName(std::string_view name, std::string_view current_directory);

// A name that starts with "~" followed by a separator (or is "~" alone)
// with the home directory (HOME) in place of the "~"; any other name, and
// every name while HOME is unset or empty, as it is. "~user" forms are not
// read: they name no file here.
std::string ExpandHome(std::string_view name);
// The same against a given home directory.
std::string ExpandHome(std::string_view name, std::string_view home);

}  // namespace ui
