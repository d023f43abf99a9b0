// A faulty source and the diagnostic it must give, for the compiler tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/source_text.h"

namespace tools {

struct BadSource {
  const char* what;
  std::string source;
  int line;             // line the diagnostic names; 0 for the source as a whole
  const char* message;  // part of its text
};

// Runs `parse` over each case and expects the named diagnostic among those
// it gives.
template <typename Parse>
void ExpectDiagnostics(const std::vector<BadSource>& cases, Parse parse) {
  for (const BadSource& bad : cases) {
    std::vector<Diagnostic> diagnostics;
    parse(bad.source, diagnostics);
    bool found = false;
    for (const Diagnostic& d : diagnostics) {
      found |= d.line == bad.line && d.message.find(bad.message) != std::string::npos;
    }
    EXPECT_TRUE(found) << bad.what << ": got\n" << FormatDiagnostics("source", diagnostics);
  }
}

}  // namespace tools
