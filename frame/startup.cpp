#include "frame/startup.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "frame/command_line.h"
#include "frame/file_menu_commands.h"
#include "frame/help_viewer.h"
#include "frame/shell_command.h"
#include "frame/modules/worksheet_file.h"
#include "platform/file_services.h"
#include "setup/config_record.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace frame {

namespace {

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

std::string WithSeparator(std::string_view directory) { return ui::AddBackslash(directory).str(); }

// The configuration writer of the command modules, or the record written
// directly when the modules bring none.
void WriteConfiguration(modules::ProgramState& state) {
  if (state.entries.write_configuration) {
    state.entries.write_configuration();
  } else {
    setup::WriteConfigFile(state.directories.configuration_path, state.config);
  }
}

// Reads the configuration record over the current one. A record of another
// size than the configuration record is read as far as it goes over the
// defaults (the rest is ignored when it is longer); start-up says so once.
void ReadConfiguration(modules::ProgramState& state) {
  const setup::ConfigReadResult read = setup::ReadConfigFile(state.directories.configuration_path, state.config);
  if (read.io != platform::kIoOk) return;
  if (read.longer) {
    state.configuration_note = std::string(kConfigLongerNote);
  } else if (read.bytes_read < setup::kConfigRecordSize) {
    state.configuration_note = std::string(kConfigShortNote);
  }
}

// The "/U" argument: the user directory and its configuration file, created
// from the current record when it is missing. False when it cannot be.
bool TakeUserDirectory(modules::ProgramState& state, const std::string& directory, std::string& fatal_message) {
  state.directories.user = WithSeparator(ui::FullPathName(directory).view());
  state.directories.configuration_path = state.directories.user + std::string(setup::kConfigFileName);
  if (!FileExists(state.directories.configuration_path)) WriteConfiguration(state);
  if (!FileExists(state.directories.configuration_path)) {
    fatal_message = std::string(kNoUserDirectoryMessage) + state.directories.user;
    return false;
  }
  ReadConfiguration(state);
  return true;
}

// Without "/U": the configuration file found by the file search, or a new
// one in the default user directory, made when missing (in the start
// directory only when the environment names no user directory).
void FindConfiguration(modules::ProgramState& state, const SearchPlaces& places) {
  std::string found;
  if (LocateFile(setup::kConfigFileName, places, found)) {
    state.directories.configuration_path = found;
  } else {
    if (places.user_directory.empty()) {
      state.directories.user = WithSeparator(state.directories.start);
    } else {
      state.directories.user = places.user_directory;
      // When it cannot be made, the record cannot be written either and
      // the built-in settings stay in force.
      std::error_code ignored;
      std::filesystem::create_directories(state.directories.user, ignored);
    }
    state.directories.configuration_path = state.directories.user + std::string(setup::kConfigFileName);
    WriteConfiguration(state);
  }
  // A record that cannot be read leaves the defaults.
  ReadConfiguration(state);
  state.directories.user = WithSeparator(ui::JustPathName(state.directories.configuration_path).view());
}

void ReadPrintSetup(modules::ProgramState& state) {
  state.print_setup.Reset();
  const std::string path = state.directories.user + std::string(modules::kPrintSetupFileName);
  if (!FileExists(path)) return;
  std::vector<std::uint8_t> bytes;
  if (platform::ReadFileBytes(path, 0, modules::kPrintSetupRecordSize, bytes) != platform::kIoOk) return;
  std::copy(bytes.begin(), bytes.end(), state.print_setup.bytes().begin());
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

}  // namespace

bool StartUpSettings(Program& program, const std::vector<std::string>& arguments, const StartUpOptions& options,
                     std::string& fatal_message) {
  modules::ProgramState& state = program.state;
  if (state.entries.start_up) state.entries.start_up();

  state.last_file_name.clear();
  state.directories.start = CurrentDirectory();
  if (options.places.program_path.empty()) {
    fatal_message = std::string(kCannotFindMessage) + std::string(kProgramFileName);
    return false;
  }
  // The help and error files are beside the program, or in the data
  // folder of an installed one.
  state.directories.program = RecordFilesDirectory(ui::JustPathName(options.places.program_path).view());
  state.error_box.SetProgramDirectory(state.directories.program);
  state.help_file = MainHelpFile(state);

  state.directories.user.clear();
  state.directories.configuration_path.clear();
  state.directories.command_line_file.clear();
  state.config = setup::BuiltInConfig();
  state.configuration_note.clear();
  state.monochrome = true;

  bool user_given = false;
  for (const std::string& argument : arguments) {
    std::string directory;
    switch (ClassifyArgument(argument, directory)) {
      case ArgumentKind::kUserDirectory:
        user_given = true;
        if (!TakeUserDirectory(state, directory, fatal_message)) return false;
        break;
      case ArgumentKind::kIgnoredSwitch:
        break;
      case ArgumentKind::kFileName:
        state.directories.command_line_file = argument;
        break;
    }
  }

  // Run last to first: the program's own step, then the one that gives
  // back a swap target still held.
  program.exit_steps.push_back(ReleaseSwapAtExit);
  program.exit_steps.push_back([&state] {
    if (state.entries.exit_step) state.entries.exit_step();
  });

  if (!user_given) FindConfiguration(state, options.places);

  // No monochrome adapter here: only the configuration's choice counts.
  state.monochrome = state.config.BlackAndWhite();
  setup::ApplyBlackAndWhiteRule(state.config, false);

  if (state.entries.set_up) state.entries.set_up();
  if (state.entries.new_worksheet) state.entries.new_worksheet(modules::kNewWorksheetAtStart);

  platform::ScreenGrid& screen = program.Screen();
  state.started_in_43_lines = screen.Lines() > 25;
  if (state.config.FortyThreeLines() && !options.keep_lines && screen.Lines() == 25) program.console.SetLines(50);

  ReadPrintSetup(state);
  state.mouse_present = program.console.Mouse().present;
  program.keys.ResetKeySource();
  program.keys.SetInsertMode(state.config.InsertMode());
  return true;
}

namespace {

void RetrieveStartUpWorksheets(Program& program) {
  modules::ProgramState& state = program.state;
  if (state.entries.retrieve) {
    state.start_up_load = true;
    state.entries.retrieve(kStartUpWorksheet, modules::kRetrieveQuiet);
    state.start_up_load = false;
  }

  std::string& name = state.directories.command_line_file;
  name = ui::ExpandHome(name);
  if (name.empty()) return;
  const std::string directory = ui::JustPathName(ui::FullPathName(name).view()).str();
  // The file's directory becomes the current one; when it cannot, the name
  // is kept whole and retrieving it reports what is wrong.
  const bool moved = directory.empty() || directory == state.directories.start || ::chdir(directory.c_str()) == 0;
  if (moved) name = ui::JustFileName(name).str();
  if (name.empty()) return;
  if (HasWildcards(name)) {
    if (!state.entries.file_picker) return;
    bool cancelled = false;
    const std::string picked =
        state.entries.file_picker(ui::ForceExtension(name, kWorksheetExtension).view(), modules::kPickName, cancelled);
    if (!cancelled && state.entries.retrieve) state.entries.retrieve(picked, modules::kRetrieveQuiet);
  } else if (!platform::FindExisting(modules::WorksheetFileName(name))) {
    NameNewWorksheet(program, name);
  } else if (state.entries.retrieve) {
    state.entries.retrieve(name, modules::kRetrieveQuiet);
  }
}

}  // namespace

void StartUpWorksheets(Program& program) {
  RetrieveStartUpWorksheets(program);
  // The note on the configuration's size waits until the screen that follows
  // the start-up worksheets, beside what they had to say.
  modules::ProgramState& state = program.state;
  if (state.configuration_note.empty()) return;
  state.status_note = state.status_note.empty() ? state.configuration_note
                                                : state.status_note + "; " + state.configuration_note;
  state.configuration_note.clear();
}

void RunExitSteps(Program& program) {
  while (!program.exit_steps.empty()) {
    std::function<void()> step = std::move(program.exit_steps.back());
    program.exit_steps.pop_back();
    step();
  }
}

}  // namespace frame
