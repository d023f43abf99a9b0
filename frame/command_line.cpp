#include "frame/command_line.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace frame {

namespace {

bool ReadKeyFile(const std::string& name, std::string& text) {
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return true;
}

// Line ends in a key file end its lines, they are not keys.
std::string WithoutLineEnds(const std::string& text) {
  std::string keys;
  keys.reserve(text.size());
  for (char c : text) {
    if (c != '\n' && c != '\r') keys.push_back(c);
  }
  return keys;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, RunOptions& options, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--keytest") {
      options.keytest = true;
    } else if (argument == "--lines") {
      if (!value(text)) return false;
      if (text != "25" && text != "43" && text != "50") {
        error = "--lines takes 25, 43 or 50";
        return false;
      }
      options.lines = std::stoi(text);
      options.lines_given = true;
    } else if (argument == "--keys") {
      if (!value(text)) return false;
      options.keys += text;
    } else if (argument == "--keys-file") {
      if (!value(text)) return false;
      std::string contents;
      if (!ReadKeyFile(text, contents)) {
        error = "cannot read the key file " + text;
        return false;
      }
      options.keys += WithoutLineEnds(contents);
    } else if (argument == "--convert") {
      if (!value(options.convert_input) || !value(options.convert_output)) return false;
      options.convert = true;
    } else if (argument == "--recalc") {
      options.recalc = true;
    } else if (argument == "--page") {
      if (!value(options.page)) return false;
    } else if (argument == "--screen-out") {
      if (!value(options.screen_out)) return false;
    } else if (argument == "--cells-out") {
      if (!value(options.cells_out)) return false;
    } else {
      options.arguments.push_back(argument);
    }
  }
  return true;
}

ArgumentKind ClassifyArgument(const std::string& argument, std::string& directory) {
  if (argument.empty()) return ArgumentKind::kFileName;
  const char first = argument[0];
  const bool dash = first == '-';
  // A switch written with "/" never holds another "/"; a name that does is
  // a path of this machine.
  const bool slash = first == '/' && argument.find('/', 1) == std::string::npos;
  if (!dash && !slash) return ArgumentKind::kFileName;
  if (argument.size() >= 2 && (argument[1] == 'U' || argument[1] == 'u')) {
    directory = argument.substr(2);
    return ArgumentKind::kUserDirectory;
  }
  return ArgumentKind::kIgnoredSwitch;
}

}  // namespace frame
