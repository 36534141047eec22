// The real Verbolux.SCR started as a process of its own, found and watched from a test.
#pragma once
#include <windows.h>
#include <string>

extern const char SaverClass[];  // the class of the saver's window

struct SaverProcess {
  PROCESS_INFORMATION process = {};
  bool started = false;

  SaverProcess(const std::string& module, const std::string& arguments);
  ~SaverProcess();
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  bool Running() const;
  // Waits for the process to end, pumping this thread's messages; -1 when it does not.
  int ExitCode(DWORD timeoutMs = 10000);
  // The process's top-level window of the given class, or null.
  HWND TopLevelWindow(const char* className = SaverClass) const;
  // The process's private memory in bytes, 0 when it cannot be had.
  size_t PrivateBytes() const;
};
