// Where printed pages go: the screen preview, a text file, the printer
// device or a PDF file. The page composer hands each sink whole pages, line
// by line; the lines are code-page-437 bytes (with the cells' setup strings
// in them when the output sends them) without their line ends.
#pragma once

#include <string_view>

namespace print {

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void BeginPage() = 0;
  virtual void Line(std::string_view text) = 0;
  // The page is complete (its lines up to the footer have been given).
  virtual void EndPage() = 0;
  // True once the sink takes nothing more; the composer then stops.
  virtual bool Failed() const { return false; }
};

}  // namespace print
