// The printer device: the port LPT1 or LPT2 bound to what this machine has
// in its place, a command that reads the print on its standard input (by
// default "lp", the print spooler's client; "lpr" works the same way) or a
// file the print is added to. The environment variable TBLITE_LPT1 or
// TBLITE_LPT2, when set, names a file for its port; otherwise the
// print-setup record's target for the port; otherwise the command "lp".
//
// A command is started without a shell: its text is split into words at
// blanks (double quotes keep blanks inside a word) and the first word is
// looked for in PATH; nothing of a worksheet or of the print ever becomes
// part of the command. Its output and messages are discarded (they would
// overwrite the screen). A print that the command stops taking (a broken
// pipe) ends the print; it does not end the program.
//
// The device's result is 0 when everything went out, 159 when the device
// stopped taking the print part way, 160 for any other failure; the fault
// says which.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/print/print_setup_extras.h"
#include "frame/modules/print_setup_record.h"

namespace print {

inline constexpr int kDeviceOk = 0;
inline constexpr int kDeviceStopped = 159;
inline constexpr int kDeviceFault = 160;

enum class DeviceFault {
  kNone,
  kNoCommand,      // the command could not be started (not found, not runnable, empty)
  kCommandFailed,  // it ended with a status other than 0, or by a signal
  kStopped,        // it stopped reading the print
  kFileFault,      // the device file could not be opened or written
};

struct DeviceResult {
  int status = kDeviceOk;
  DeviceFault fault = DeviceFault::kNone;
  bool Ok() const { return status == kDeviceOk; }
};

// The words of a command text; empty when it holds none.
std::vector<std::string> CommandWords(std::string_view text);

// The target of port 1 or 2: the environment's file, the record's target,
// or the default command.
PrinterTarget PortTarget(const modules::PrintSetupRecord& record, int port);

class PrinterDevice {
 public:
  PrinterDevice() = default;
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Starts the command or opens the file. False when that failed (Close
  // then gives the result).
  bool Open(const PrinterTarget& target);
  bool IsOpen() const { return fd_ >= 0; }
  // True once a write has failed.
  bool Failed() const { return !result_.Ok(); }
  // Sends bytes as they are; nothing more goes once the device has failed.
  void Write(std::string_view bytes);
  // Ends the print: the file is closed, or the command's input is closed
  // and the command waited for. Returns the device's result.
  DeviceResult Close();
  // Ends a print the user stopped: a command is ended before its input
  // closes, so that it prints nothing (the print spooler's client submits
  // nothing it has not read to its end); a file keeps what it was given.
  void Abandon();
  // How long a command may take a byte of the print, or end after it, in
  // milliseconds (for tests).
  void SetPatience(int milliseconds) { patience_ = milliseconds; }
  // Sends what is buffered now.
  void Flush();

 private:
  void Fail(DeviceFault fault);

  // Waits for the command to end; false when it did not within the
  // patience (it is then ended).
  bool WaitForChild(int& status);

  int fd_ = -1;
  pid_t child_ = -1;
  int patience_ = 60000;
  DeviceResult result_;
  std::string buffer_;
};

}  // namespace print
