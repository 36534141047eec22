// The real Verbolux.SCR started in configuration mode: its manifest must bring the
// version 6 common controls into the process, and its dialogs must be made of them.
#include "saver_process.h"
#include "support.h"
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <algorithm>

namespace {

// The full paths of every comctl32.dll loaded in the process.
std::vector<std::string> CommonControlsLoadedIn(DWORD processId) {
  std::vector<std::string> paths;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (snapshot == INVALID_HANDLE_VALUE) return paths;
  MODULEENTRY32 module = {};
  module.dwSize = sizeof module;
  for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module))
    if (Lowercase(module.szModule) == "comctl32.dll") paths.push_back(Lowercase(module.szExePath));
  CloseHandle(snapshot);
  return paths;
}

TEST(ConfigurationProcess, DialogsAreMadeOfTheVersion6CommonControlsTheManifestAsksFor) {
  ModuleFolder folder;
  SettingsFile settings(nullptr);
  SaverProcess configuration(folder.ModulePath(), "/c");
  ASSERT_TRUE(configuration.Started());
  HWND dialog = configuration.WaitForWindow("#32770");
  ASSERT_NE(dialog, nullptr);

  // The loader took comctl32 from the side-by-side assembly the manifest names, not
  // the system directory's older one.
  std::vector<std::string> loaded = CommonControlsLoadedIn(configuration.Id());
  ASSERT_FALSE(loaded.empty());
  bool version6 = std::any_of(loaded.begin(), loaded.end(), [](const std::string& path) {
    return path.find("\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0.") != std::string::npos;
  });
  EXPECT_TRUE(version6) << loaded[0];

  // The dialog's buttons are that assembly's own "Button" class, not the system's plain one.
  HWND ok = GetDlgItem(dialog, IDOK);
  ASSERT_NE(ok, nullptr);
  char name[64] = "";
  GetClassNameA(ok, name, sizeof name);
  EXPECT_STREQ(name, "Button");
  WNDCLASSEXA plainButton = {};
  plainButton.cbSize = sizeof plainButton;
  ATOM plainAtom = static_cast<ATOM>(GetClassInfoExA(nullptr, "Button", &plainButton));
  ASSERT_NE(plainAtom, 0);
  EXPECT_NE(static_cast<ATOM>(GetClassLongA(ok, GCW_ATOM)), plainAtom);

  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(configuration.ExitCode(), IDCANCEL);
}

}  // namespace
