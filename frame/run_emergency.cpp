#include "frame/run_emergency.h"

#include <cstdio>

#include "frame/choice_box.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/worksheet_file.h"
#include "platform/file_services.h"

namespace frame {

namespace {

constexpr int kRetrieve = 1;  // the other choice, 2, discards the file
constexpr int kKeep = 0;

}  // namespace

std::string UserDirectoryFile(const modules::ProgramState& state, std::string_view name) {
  std::string directory = state.directories.user;
  if (directory.empty() && !state.directories.start.empty()) directory = state.directories.start + "/";
  return directory + std::string(name);
}

std::string EmergencyFilePath(const modules::ProgramState& state) { return UserDirectoryFile(state, kEmergencyFileName); }

bool WriteEmergencyFile(Program& program, const std::string& path) {
  modules::ProgramState& state = program.state;
  // No password is kept, so a password-protected worksheet's emergency copy
  // cannot be encrypted: it is written for this user's eyes alone instead.
  return modules::WriteWorksheetFile(path, state.worksheet, modules::ExtrasOf(state), std::nullopt, nullptr, {},
                                     state.file_password) == 0;
}

bool KeepUnsavedWork(Program& program, std::string& path) {
  if (!program.state.worksheet.modified) return false;
  path = EmergencyFilePath(program.state);
  return WriteEmergencyFile(program, path);
}

void OfferEmergencyFile(Program& program) {
  modules::ProgramState& state = program.state;
  const std::string path = EmergencyFilePath(state);
  if (!platform::FindExisting(path)) return;
  ChoiceBoxRequest request;
  request.question = kEmergencyQuestion;
  request.choices = {"Retrieve", "Discard", "", ""};
  request.cancel_value = kKeep;
  const int choice = ChoiceBox(program, request);
  if (choice == kKeep) return;
  if (choice == kRetrieve) {
    if (!modules::RetrieveWorksheet(state, path, modules::kRetrieveCommand)) return;
    state.last_file_name.clear();
    state.worksheet.modified = true;
  }
  std::remove(path.c_str());
}

}  // namespace frame
