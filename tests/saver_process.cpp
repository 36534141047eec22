#include "saver_process.h"
#include "support.h"
#include <psapi.h>

const char SaverClass[] = "WindowsScreenSaverClass";

SaverProcess::SaverProcess(const std::string& module, const std::string& arguments) {
  std::string commandLine = "\"" + module + "\" " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  started = CreateProcessA(module.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process) != 0;
}

SaverProcess::~SaverProcess() {
  if (!started) return;
  if (Running()) TerminateProcess(process.hProcess, 99);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

bool SaverProcess::Running() const { return started && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }

int SaverProcess::ExitCode(DWORD timeoutMs) {
  bool ended = PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs);
  DWORD code = 0;
  if (!ended || !GetExitCodeProcess(process.hProcess, &code)) return -1;
  return static_cast<int>(code);
}

namespace {
struct Search { DWORD processId; const char* className; HWND found; };

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM context) {
  Search* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (owner != search->processId || strcmp(name, search->className) != 0) return TRUE;
  search->found = window;
  return FALSE;
}
}  // namespace

HWND SaverProcess::TopLevelWindow(const char* className) const {
  Search search = {process.dwProcessId, className, nullptr};
  EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

size_t SaverProcess::PrivateBytes() const {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return 0;
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}
