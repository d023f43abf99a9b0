// The print entries as the dispatcher calls them: to a fake "lp", to a
// failing or missing command (reported, nothing of the worksheet changed),
// to a text file and a PDF file written whole, the page numbers of the
// printer going on until Align, and macro prints through the same device.
#include "tests/print/print_fixture.h"

#include <sys/wait.h>

#include "frame/modules/print/pdf_output.h"
#include "frame/modules/print/print_module.h"
#include "frame/modules/print/print_setup_extras.h"
#include "frame/modules/print/print_words.h"
#include "frame/modules/print/screen_preview.h"
#include "model/cell_record.h"

namespace print {
namespace {

namespace fs = std::filesystem;

// Prints through state.entries, as the program does, with a PrintModule built on the fixture's
// state. What a print did is seen from outside: the error numbers read off the screen, the files
// in folder_, the status note and the worksheet's bytes. The outcome member of PrintTest is not
// set on this path.
class ModuleTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The process id keeps test programs running at the same time apart; what an earlier run with
    // the same id left is removed first.
    folder_ = fs::temp_directory_path() / ("tblite_print_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ::unsetenv("TBLITE_LPT1");
    ::unsetenv("TBLITE_LPT2");
    EnterSales();
    state.print.block = BlockOf("A1", "D5");
    state.print.block_defined = true;
    PrintHooks hooks;
    // The hooks read the fixture's members when they are called, so a test can set esc_typed or
    // file_answer after the module is built.
    hooks.esc_typed = [this] { return esc_typed; };
    hooks.ask_file_name = [this](std::string& name) {
      // The name comes in as the one offered and goes out as the answer. An empty answer returns
      // true, which cancels the print.
      asked_with = name;
      name = file_answer;
      return file_answer.empty();
    };
    module = std::make_unique<PrintModule>(state, std::move(hooks));
  }
  void TearDown() override {
    // The module goes before the state it was built on, which belongs to the base class.
    module.reset();
    fs::remove_all(folder_);
  }

  // Twelve lines without top and bottom margins. The left margin keeps its default, the four
  // spaces that start the expected lines.
  void UseLayout(PrintOutput output, std::string header = "Page #") {
    PrintLayout layout;
    layout.output = output;
    layout.page_length = 12;
    layout.top_margin = 0;
    layout.bottom_margin = 0;
    layout.header = std::move(header);
    layout.form_feed = true;
    StoreLayout(state, layout);
  }
  // Writes a shell script and makes it the target of printer 1. It is named by its full path, so
  // $(dirname "$0") in a body is the test's folder. A later call replaces the script.
  void UseCommand(const std::string& body) {
    const fs::path script = folder_ / "lp";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    SetRecordTarget(state.print_setup, 1, PrinterTarget{TargetKind::kCommand, script.string()});
  }
  // Group 25h as the dispatcher runs it.
  void Go() {
    // When print_begin refuses, neither the run nor print_end is called.
    if (state.entries.print_begin()) {
      state.entries.print_run_25();
      state.entries.print_end();
    }
  }
  std::string Read(const fs::path& path) { return ReadFile(path); }
  // Every cell's address and record bytes, the print settings and the
  // layout: what a failed print must leave as it was.
  std::vector<std::uint8_t> WorksheetBytes() {
    std::vector<std::uint8_t> bytes;
    state.worksheet.cells.ForEachCell([&](model::CellAddress address, model::RecordHandle) {
      const std::uint8_t* record = state.worksheet.cells.FindCell(address);
      for (const int coordinate : {address.axis1, address.axis2, address.axis3})
        bytes.push_back(static_cast<std::uint8_t>(coordinate));
      // The whole record is copied, so a changed result shows as well as a changed entry.
      bytes.insert(bytes.end(), record, record + model::RecordSize(record));
    });
    const std::vector<std::uint8_t> layout = EncodePrintLayout(LayoutOf(state));
    bytes.insert(bytes.end(), layout.begin(), layout.end());
    bytes.push_back(state.print.block_defined ? 1 : 0);
    return bytes;
  }

  fs::path folder_;
  std::unique_ptr<PrintModule> module;
  std::string file_answer;
  std::string asked_with;
  bool esc_typed = false;
};

TEST_F(ModuleTest, PrinterGetsTranslatedPagesThroughTheCommand) {
  UseLayout(PrintOutput::kPrinter);
  UseCommand("cat > \"$(dirname \"$0\")/printed\"");
  // 'o' is sent as '0'.
  state.print_setup.bytes()[modules::kTranslationOffset + 'o'] = '0';
  Go();
  EXPECT_TRUE(errors.empty());
  const std::string printed = Read(folder_ / "printed");
  // The first page, up to its form feed: the header, an empty line, then the table. The printer
  // gets \r\n line ends, and the translation applies to every small o, so "North" arrives as
  // "N0rth".
  EXPECT_EQ(printed.substr(0, printed.find("\f")),
            "    Page 1\r\n\r\n    Regi0n         Jan      Feb      Mar\r\n    N0rth         120    135.5    255.5\r\n"
            "    S0uth          80      -60       20\r\n    East           95      101      196\r\n"
            "    West            7        8       15\r\n");
}

TEST_F(ModuleTest, PrinterPagesNumberOnUntilAlign) {
  UseLayout(PrintOutput::kPrinter);
  // Appends, because each Go runs the command anew and all three prints are wanted in one file.
  UseCommand("cat >> \"$(dirname \"$0\")/printed\"");
  // One row makes one page a print, so each Go moves the page number on by one.
  state.print.block = BlockOf("A1", "D1");
  Go();
  Go();
  state.print.pending = true;  // Align
  Go();
  const std::string printed = Read(folder_ / "printed");
  std::vector<std::string> headers;
  for (std::size_t at = printed.find("Page "); at != std::string::npos; at = printed.find("Page ", at + 1))
    headers.push_back(printed.substr(at, printed.find('\r', at) - at));
  EXPECT_EQ(headers, (std::vector<std::string>{"Page 1", "Page 2", "Page 1"}));
}

TEST_F(ModuleTest, FailingCommandsAreReportedAndNothingChanges) {
  UseLayout(PrintOutput::kPrinter);
  const std::vector<std::uint8_t> before = WorksheetBytes();
  state.worksheet.modified = false;
  struct Case {
    const char* name;
    std::string body;  // the fake lp; empty: no such command
    int error;
  };
  // The first command reads everything and fails by its exit status alone. The last one succeeds
  // but reads nothing, which is noticed only when the text does not fit into the pipe: 4 pages of
  // 495 rows are 1980 lines of 35 bytes (margin 4, label 29, line end 2), 69300 in all, where a
  // Linux pipe holds 65536 by default.
  const Case cases[] = {
      {"exit 1", "cat > /dev/null; exit 1", kPrinterFailedError},
      {"missing", "", kPrinterNotFoundError},
      {"stops reading", "exit 0", kPrinterStoppedError},
  };
  // A block of more than a pipe holds.
  for (int page = 1; page <= 4; ++page)
    for (int row = 6; row <= 500; ++row)
      Enter("A" + std::to_string(row) + ";" + std::to_string(page), "a long label to fill the pipe");
  // Cleared again after the cells are entered, so that a print alone could set it.
  state.worksheet.modified = false;
  const std::vector<std::uint8_t> filled = WorksheetBytes();
  state.print.block = BlockOf("A1", "D500;4");
  for (const Case& c : cases) {
    errors.clear();
    if (c.body.empty()) {
      // A path in the test's own folder, so no installed command can answer to it.
      SetRecordTarget(state.print_setup, 1, PrinterTarget{TargetKind::kCommand, (folder_ / "missing-lp").string()});
    } else {
      UseCommand(c.body);
    }
    Go();
    // Exactly one error for each print: a failure is not reported a second time when the print
    // ends.
    EXPECT_EQ(errors, std::vector<int>{c.error}) << c.name;
    EXPECT_FALSE(state.worksheet.modified) << c.name;
    EXPECT_EQ(WorksheetBytes(), filled) << c.name;
  }
  // Shows that WorksheetBytes does see new cells; otherwise the comparisons above would prove
  // nothing.
  EXPECT_NE(before, filled);
}

TEST_F(ModuleTest, EscStopsAPrintBeforeThePrinterGetsAnyOfIt) {
  UseLayout(PrintOutput::kPrinter);
  // The mark is made after the input has been read to its end, so even a command that was started
  // and given nothing would leave it.
  UseCommand("cat > /dev/null; touch \"$(dirname \"$0\")/submitted\"");
  for (int row = 6; row <= 500; ++row) Enter("A" + std::to_string(row), "a row of the long print");
  state.print.block = BlockOf("A1", "D500");
  esc_typed = true;
  Go();
  EXPECT_TRUE(errors.empty());
  // A stop by Esc is no error: it leaves a note in the status and shows no error box.
  EXPECT_EQ(state.status_note, kPrintStoppedNote);
  EXPECT_FALSE(fs::exists(folder_ / "submitted"));
  // The same print without Esc does reach the command, so the missing mark above was due to Esc
  // and not to the script.
  esc_typed = false;
  Go();
  EXPECT_TRUE(fs::exists(folder_ / "submitted"));
}

TEST_F(ModuleTest, NoPrintBlockOrNoRoomIsReported) {
  UseLayout(PrintOutput::kFile);
  state.print.block_defined = false;
  file_answer = (folder_ / "out.prn").string();
  Go();
  EXPECT_EQ(errors, std::vector<int>{kNoPrintBlockError});
  state.print.block_defined = true;
  PrintLayout layout = LayoutOf(state);
  layout.page_length = 10;
  // A top margin of 10 on a page of 10 lines leaves no line for the body.
  layout.top_margin = 10;
  StoreLayout(state, layout);
  errors.clear();
  Go();
  EXPECT_EQ(errors, std::vector<int>{kPageTooSmallError});
  // Neither refusal may leave a file, not even an empty one.
  EXPECT_FALSE(fs::exists(folder_ / "out.prn"));
}

TEST_F(ModuleTest, TextFileIsWrittenWholeAndItsNameOffered) {
  UseLayout(PrintOutput::kFile, "");
  file_answer = (folder_ / "report").string();
  Go();
  EXPECT_TRUE(errors.empty());
  // A name without an extension gets .PRN. Lines in the file end with \n alone, unlike those sent
  // to the printer.
  const std::string text = Read(folder_ / "report.PRN");
  EXPECT_EQ(text.substr(0, text.find('\n')), "    Region         Jan      Feb      Mar");
  EXPECT_EQ(text.back(), '\f');
  // The next print offers the name given.
  file_answer.clear();
  // The empty answer cancels this print, but the hook has by then recorded the name it was
  // offered: the one typed, without the added extension.
  Go();
  EXPECT_EQ(asked_with, (folder_ / "report").string());
  // A print cancelled at the name leaves the file as it was.
  EXPECT_EQ(Read(folder_ / "report.PRN"), text);
}

// A print file that cannot be written is reported with the file's error,
// for a text file and a PDF alike, and nothing is left behind.
TEST_F(ModuleTest, AFileThatCannotBeWrittenIsReported) {
  UseLayout(PrintOutput::kFile, "");
  for (const char* name : {"report", "report.pdf"}) {
    errors.clear();
    // The folder does not exist, so opening the file fails; it must not be created on the way
    // either.
    file_answer = (folder_ / "no such folder" / name).string();
    Go();
    EXPECT_EQ(errors.size(), 1u) << name;
    // The error has to tell why the file failed, not just that no PDF was written. empty() is
    // asked first because front() needs an element.
    EXPECT_FALSE(errors.empty() || errors.front() == kPdfNotWrittenError) << name;
    EXPECT_FALSE(fs::exists(folder_ / "no such folder")) << name;
  }
}

// Output Formula: the pages on the screen with the formulas in place of
// their results; Preview (26h) still shows the results; nothing is written
// and the worksheet stays as it was.
TEST_F(ModuleTest, FormulaOutputShowsTheFormulasOnTheScreen) {
  UseLayout(PrintOutput::kFormulas, "");
  const std::vector<std::uint8_t> before = WorksheetBytes();
  const auto screen_holds = [this](std::string_view text) {
    for (const std::string& line : platform::ScreenTextLines(console.Grid()))
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  Go();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(screen_holds(kFormulaPreviewTitle));
  // The formula of D2 takes the place of its result and is cut to the nine characters of column D,
  // the last column of the block.
  EXPECT_TRUE(screen_holds("North         120    135.5 =B2;1+C2;"));
  // 255.5 is the result of D2, 120 + 135.5.
  EXPECT_FALSE(screen_holds("255.5"));
  EXPECT_EQ(WorksheetBytes(), before);
  // This test sets up no command script, so any file here would come from the print.
  EXPECT_TRUE(fs::is_empty(folder_));
  if (state.entries.print_begin()) {
    state.entries.print_run_26();
    state.entries.print_end();
  }
  // The results are back and the formula title is gone: showing formulas belongs to the one print
  // and does not carry over to Preview.
  EXPECT_TRUE(screen_holds("North         120    135.5    255.5"));
  EXPECT_FALSE(screen_holds(kFormulaPreviewTitle));
}

TEST_F(ModuleTest, PdfPagesReadBackAsTheirText) {
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  UseLayout(PrintOutput::kFile);
  PrintLayout layout = LayoutOf(state);
  // Of 10 lines the margins take 4, the header and the empty line below it 2. Four are left, so
  // the fifth row, West, goes to page 2.
  layout.page_length = 10;
  layout.top_margin = 2;  // four body lines: the table over two pages
  layout.bottom_margin = 2;
  StoreLayout(state, layout);
  file_answer = (folder_ / "report.pdf").string();
  Go();
  ASSERT_EQ(errors, std::vector<int>{});
  const std::string command = "pdftotext -layout '" + (folder_ / "report.pdf").string() + "' '" +
                              (folder_ / "report.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The words of each line, page by page.
  std::istringstream text(Read(folder_ / "report.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::string joined;
    // Joined with single spaces, because the spacing pdftotext gives depends on its own reading of
    // the page.
    for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
    // pdftotext ends a page with a form feed, which stands at the start of the next page's first
    // line; the mark therefore goes in before that line's words.
    if (line.find('\f') != std::string::npos) lines.push_back("<page>");
    if (!joined.empty()) lines.push_back(joined);
  }
  const std::vector<std::string> expected{"Page 1", "Region Jan Feb Mar", "North 120 135.5 255.5",
                                          "South 80 -60 20", "East 95 101 196", "<page>", "Page 2",
                                          "West 7 8 15"};
  // The form feed after the last page can leave a mark with no page behind it, so marks at the end
  // are dropped before comparing.
  std::vector<std::string> got;
  for (const std::string& line : lines) got.push_back(line.substr(line.find_first_not_of('\f')));
  while (!got.empty() && got.back() == "<page>") got.pop_back();
  EXPECT_EQ(got, expected);
}

// The flag tells whether the text ends its line. The script overwrites its file, so finding both
// pieces in it shows that they went to one run of the command.
TEST_F(ModuleTest, MacroPrintsGoToTheSameDevice) {
  UseCommand("cat > \"$(dirname \"$0\")/printed\"");
  EXPECT_TRUE(module->MacroPrint("Total: ", false));
  EXPECT_TRUE(module->MacroPrint("42", true));
  // Ends the command's input; the file is read after this, when the command has had all its text.
  module->EndMacroPrint();
  EXPECT_EQ(Read(folder_ / "printed"), "Total: 42\r\n");
  // Changed after the first print has ended, so the next MacroPrint has to start the missing
  // command, and it returns false.
  SetRecordTarget(state.print_setup, 1, PrinterTarget{TargetKind::kCommand, (folder_ / "missing-lp").string()});
  EXPECT_FALSE(module->MacroPrint("x", true));
}

}  // namespace
}  // namespace print
