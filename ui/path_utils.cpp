#include "ui/path_utils.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace ui {

namespace {

constexpr std::string_view::size_type kNone = std::string_view::npos;

bool IsNameBreak(char c) { return c == ':' || IsPathSeparator(c); }

// 0-based index of the last ":" or separator, or kNone.
std::size_t LastNameBreak(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    if (IsNameBreak(name[i - 1])) return i - 1;
  }
  return kNone;
}

// The process's current directory; empty when it cannot be read.
std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() > 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

bool HasDriveLetter(std::string_view name) {
  if (name.size() < 2 || name[1] != ':') return false;
  char c = name[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasExtension(std::string_view name, int& position) {
  std::size_t dot = name.rfind('.');
  if (dot == kNone) {
    position = 0;
    return false;
  }
  position = static_cast<int>(dot) + 1;
  for (std::size_t i = dot + 1; i < name.size(); ++i) {
    if (IsPathSeparator(name[i])) return false;
  }
  return true;
}

ShortString ForceExtension(std::string_view name, std::string_view ext) {
  int position = 0;
  ShortString result;
  if (HasExtension(name, position)) {
    result.Assign(name.substr(0, static_cast<std::size_t>(position)));
  } else {
    result.Assign(name);
    result.push_back('.');
  }
  result.Append(ext);
  return result;
}

ShortString JustFileName(std::string_view name) {
  std::size_t last = LastNameBreak(name);
  ShortString result;
  result.Assign(last == kNone ? name : name.substr(last + 1), kFileNameField);
  return result;
}

ShortString JustPathName(std::string_view name) {
  std::size_t last = LastNameBreak(name);
  if (last == kNone) return ShortString();
  if (last == 0) return ShortString(name.substr(0, 1));
  bool keep_separator = name[last] == ':' || name[last - 1] == ':';
  return ShortString(name.substr(0, keep_separator ? last + 1 : last));
}

ShortString AddBackslash(std::string_view path) {
  if (path.empty()) return ShortString("/");
  if (IsNameBreak(path.back())) return ShortString(path);
  bool dos_style = HasDriveLetter(path) ||
                   (path.find('\\') != kNone && path.find('/') == kNone);
  ShortString result(path);
  result.push_back(dos_style ? '\\' : '/');
  return result;
}

ShortString FullPathName(std::string_view name, std::string_view current_directory) {
  std::string_view rest = name;
  if (HasDriveLetter(name)) {
    if (name.size() > 2 && IsPathSeparator(name[2])) return ShortString(name);
    rest = name.substr(2);
  } else if (!name.empty() && IsPathSeparator(name[0])) {
    return ShortString(name);
  }
  if (current_directory.empty()) return ShortString(rest);
  // Built in a long string first so that an overlong result is seen, not cut.
  std::string full(current_directory);
  if (!IsPathSeparator(full.back())) full += '/';
  full += rest;
  if (full.size() > ShortString::kMaxLength) return ShortString(rest);
  return ShortString(full);
}

ShortString FullPathName(std::string_view name) { return FullPathName(name, CurrentDirectory()); }

std::string ExpandHome(std::string_view name, std::string_view home) {
  const bool tilde = !name.empty() && name.front() == '~' && (name.size() == 1 || IsPathSeparator(name[1]));
  if (!tilde || home.empty()) return std::string(name);
  std::string expanded(home);
  // "~/x" with a home of "/" is "/x", not "//x".
  if (name.size() > 1 && IsPathSeparator(expanded.back())) expanded.pop_back();
  expanded += name.substr(1);
  return expanded;
}

std::string ExpandHome(std::string_view name) {
  const char* home = std::getenv("HOME");
  return ExpandHome(name, home != nullptr ? std::string_view(home) : std::string_view());
}

}  // namespace ui
