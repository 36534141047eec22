// The real Verbolux.SCR started as a process of its own, found, stepped and watched from a test.
#pragma once
#include "support.h"
#include "saver/utf8.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

extern const char SaverClass[];  // the class of the saver's window

// A command line written whole by the test, the program's name as the test spells it.
struct WholeCommandLine {
  std::string text;
};

class SaverProcess {
 public:
  // Started as the system usually starts a saver: the module's path in quotes, then the arguments.
  SaverProcess(const std::string& module, const std::string& arguments);
  SaverProcess(const std::string& module, WholeCommandLine commandLine);
  ~SaverProcess();
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return process_.dwProcessId; }
  bool Running() const;
  // Waits for the process to end, pumping this thread's messages; -1 when it does not.
  int ExitCode(DWORD timeoutMs = 10000);
  // The process's first visible top-level window of the class, or null.
  HWND TopLevelWindow(const char* className = SaverClass) const;
  // The same, waited for a few seconds while this thread's messages are served.
  HWND WaitForWindow(const char* className = SaverClass) const;
  // The process's private memory in bytes, 0 when it cannot be had.
  size_t PrivateBytes() const;

 private:
  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
};

// Sends count ticks and returns once all have run, false when they did not within 30 seconds.
bool SendTicks(HWND window, int count);
// Whether the window's thread answers a message within a second.
bool Answers(HWND window);

// What this process draws for each line with the same settings, on a window of the
// saver's full-screen size: the saver's frames must be exactly these.
std::vector<Picture> ReferenceFrames(const std::vector<std::string>& lines, TextEncoding encoding = TextEncodingAnsi);
// What GDI draws for each text with DrawTextW, fonts made from the same settings as
// the renderer's: the quotation before the first "|", the attribution after it.
std::vector<Picture> WideReferenceFrames(const std::vector<std::wstring>& texts);
// The screen shows the frame within a few seconds; on failure the last picture is kept for a look.
::testing::AssertionResult ScreenShows(const Picture& expected, const std::string& what);
