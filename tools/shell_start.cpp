// Starts what a Windows user starts, the way Windows does, for the release's tests. It
// is built as a 64-bit program too, which reads paths as a 64-bit Windows does:
//   shell_start saver     the current screen saver, as SCRNSAVE.EXE names it, with /s
//   shell_start link LNK  prints the shortcut's target, its arguments and "found" or
//                         "missing" (whether this program finds the target), a tab between
//   shell_start open LNK  the same, then opens the shortcut as Explorer does
// Exit code 0 when it started, 1 when it did not, 2 on bad arguments.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <wchar.h>

static void PrintWide(const wchar_t* text) {
  char bytes[2 * MAX_PATH];
  if (!WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr)) bytes[0] = '\0';
  fputs(bytes, stdout);
}

static int StartCurrentSaver() {
  wchar_t path[MAX_PATH];
  DWORD size = sizeof path;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"SCRNSAVE.EXE", RRF_RT_REG_SZ, nullptr, path,
                   &size) != ERROR_SUCCESS)
    return 1;
  wchar_t commandLine[MAX_PATH + 8];
  if (swprintf(commandLine, MAX_PATH + 8, L"\"%ls\" /s", path) < 0) return 1;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

static bool ResolveLink(const wchar_t* link, wchar_t (&target)[MAX_PATH], wchar_t (&arguments)[MAX_PATH]) {
  IShellLinkW* shellLink = nullptr;
  IPersistFile* file = nullptr;
  bool resolved = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shellLink))) &&
      SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(link, STGM_READ)))
    resolved = shellLink->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK &&
               SUCCEEDED(shellLink->GetArguments(arguments, MAX_PATH));
  if (file) file->Release();
  if (shellLink) shellLink->Release();
  return resolved;
}

static int ShowLink(const wchar_t* link, bool open) {
  wchar_t target[MAX_PATH] = L"", arguments[MAX_PATH] = L"";
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return 1;
  bool resolved = ResolveLink(link, target, arguments);
  if (resolved) {
    PrintWide(target);
    fputs("\t", stdout);
    PrintWide(arguments);
    fputs(GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES ? "\tfound\n" : "\tmissing\n", stdout);
    fflush(stdout);
  }
  if (!open) {
    CoUninitialize();
    return resolved ? 0 : 1;
  }
  SHELLEXECUTEINFOW execute = {};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  execute.lpFile = target;
  execute.lpParameters = arguments[0] ? arguments : nullptr;
  execute.nShow = SW_SHOWNORMAL;
  bool opened = resolved && ShellExecuteExW(&execute);
  CoUninitialize();
  return opened ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
  const wchar_t* command = argc > 1 ? argv[1] : L"";
  if (wcscmp(command, L"saver") == 0 && argc == 2) return StartCurrentSaver();
  if (wcscmp(command, L"link") == 0 && argc == 3) return ShowLink(argv[2], false);
  if (wcscmp(command, L"open") == 0 && argc == 3) return ShowLink(argv[2], true);
  fputs("usage: shell_start saver | link LNK | open LNK\n", stderr);
  return 2;
}
