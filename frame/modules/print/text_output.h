// The outputs that take printed pages as a stream of bytes: a text file and
// the printer device. A page ends with a form feed, or with blank lines to
// the page length, as the layout says.
//   - A text file is UTF-8 with lines ending in LF; it is written whole in
//     place of any file of that name only when the print is complete (a
//     temporary file renamed over it), so a failed or stopped print leaves
//     the old file as it was.
//   - The printer device gets the bytes through the print-setup record's
//     translation table, lines ending in CR LF.
#pragma once

#include <string>
#include <vector>

#include "frame/modules/print/page_sink.h"
#include "frame/modules/print/print_layout.h"
#include "frame/modules/print/printer_device.h"
#include "frame/modules/print_setup_record.h"
#include "platform/file_services.h"

namespace print {

// Counts the lines of each page and ends it as the layout says.
class StreamPages : public PageSink {
 public:
  explicit StreamPages(const PrintLayout& layout) : page_length_(layout.page_length), form_feed_(layout.form_feed) {}
  void BeginPage() override { lines_ = 0; }
  void Line(std::string_view text) override;
  void EndPage() override;

 protected:
  virtual void Put(std::string_view bytes) = 0;
  virtual std::string_view LineEnd() const = 0;

 private:
  int page_length_;
  bool form_feed_;
  int lines_ = 0;
};

class TextFileOutput : public StreamPages {
 public:
  explicit TextFileOutput(const PrintLayout& layout) : StreamPages(layout) {}
  // Writes the whole text as the file `path`.
  platform::IoResult Commit(std::string_view path) const;
  std::string Text() const;

 protected:
  void Put(std::string_view bytes) override;
  std::string_view LineEnd() const override { return "\n"; }

 private:
  // The text in pieces of about a mebibyte: a long print grows without
  // copying what it holds already.
  std::vector<std::string> pieces_;
};

class PrinterOutput : public StreamPages {
 public:
  PrinterOutput(const PrintLayout& layout, const modules::PrintSetupRecord& record, PrinterDevice& device)
      : StreamPages(layout), record_(record), device_(device) {}
  bool Failed() const override { return !device_.IsOpen() || device_.Failed(); }

 protected:
  void Put(std::string_view bytes) override;
  std::string_view LineEnd() const override { return "\r\n"; }

 private:
  const modules::PrintSetupRecord& record_;
  PrinterDevice& device_;
  std::string translated_;
};

// The bytes of `text` through the translation table of `record`.
void TranslateInto(const modules::PrintSetupRecord& record, std::string_view text, std::string& out);

}  // namespace print
