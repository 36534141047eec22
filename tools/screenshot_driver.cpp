// Drives the module's windows for scripts/screenshots, which takes the pictures:
//   screenshot_driver preview MODULE WIDTH HEIGHT  the saver as a preview child of a window
//                                                  of that client size at the screen's corner,
//                                                  drawn by this process, until killed
//   screenshot_driver about MODULE                 the About dialog from the module, until killed
//   screenshot_driver find CAPTION                 waits for the window; prints WxH+X+Y
//   screenshot_driver select CAPTION INDEX...      selects those items of its category list
//   screenshot_driver press CAPTION BUTTON         presses its button of that text
// Exit code 0 on success, 1 when the window or control is not there, 2 on bad arguments.
#include "config/about.h"
#include "frame/screensaver.h"
#include "resources/resource.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const DWORD FindTimeoutMs = 10000;
static const char ParentClassName[] = "VerboluxPreviewParent";

static int RunMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

// The saver's code in this process takes the module's folder, and its categories, for its own.
static HINSTANCE LoadSaverModule(const char* path) {
  HINSTANCE module = LoadLibraryA(path);
  if (module) SaverInstance = module;
  return module;
}

static HWND CreatePreviewParent(int width, int height) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = ParentClassName;
  if (!RegisterClassA(&windowClass)) return nullptr;
  return CreateWindowExA(0, ParentClassName, "Preview", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                         nullptr, windowClass.hInstance, nullptr);
}

static int ShowPreview(const char* modulePath, int width, int height) {
  HINSTANCE module = LoadSaverModule(modulePath);
  if (!module || width <= 0 || height <= 0) return 1;
  HWND parent = CreatePreviewParent(width, height);
  if (!parent || !CreateSaverWindow(module, parent)) return 1;
  return RunMessageLoop();
}

static int ShowAbout(const char* modulePath) {
  HINSTANCE module = LoadSaverModule(modulePath);
  if (!module) return 1;
  DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_ABOUT), nullptr, AboutDialogProc, 0);
  return 0;
}

static HWND WaitForWindow(const char* caption) {
  DWORD start = GetTickCount();
  HWND window;
  while (!(window = FindWindowA(nullptr, caption)) || !IsWindowVisible(window)) {
    if (GetTickCount() - start > FindTimeoutMs) return nullptr;
    Sleep(50);
  }
  return window;
}

static int PrintGeometry(const char* caption) {
  HWND window = WaitForWindow(caption);
  RECT box;
  if (!window || !GetWindowRect(window, &box)) return 1;
  printf("%ldx%ld+%ld+%ld\n", box.right - box.left, box.bottom - box.top, box.left, box.top);
  return 0;
}

static int SelectCategories(const char* caption, char** indices, int count) {
  HWND dialog = WaitForWindow(caption);
  HWND list = dialog ? GetDlgItem(dialog, IDC_CATEGORIES) : nullptr;
  if (!list) return 1;
  for (int i = 0; i < count; ++i) {
    char* end;
    long index = strtol(indices[i], &end, 10);
    if (*end != '\0' || index < 0) return 2;
    // An index past the list's end selects nothing: the list holds what the folder holds.
    SendMessageA(list, LB_SETSEL, TRUE, index);
  }
  return 0;
}

// Posted, not sent: the button may open a modal dialog that would hold a sender until it closes.
static int PressButton(const char* caption, const char* text) {
  HWND dialog = WaitForWindow(caption);
  HWND button = dialog ? FindWindowExA(dialog, nullptr, "Button", text) : nullptr;
  if (!button) return 1;
  return PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
}

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  if (strcmp(command, "preview") == 0 && argc == 5) return ShowPreview(argv[2], atoi(argv[3]), atoi(argv[4]));
  if (strcmp(command, "about") == 0 && argc == 3) return ShowAbout(argv[2]);
  if (strcmp(command, "find") == 0 && argc == 3) return PrintGeometry(argv[2]);
  if (strcmp(command, "select") == 0 && argc >= 3) return SelectCategories(argv[2], argv + 3, argc - 3);
  if (strcmp(command, "press") == 0 && argc == 4) return PressButton(argv[2], argv[3]);
  fputs("usage: screenshot_driver preview MODULE WIDTH HEIGHT | about MODULE | find CAPTION |\n"
        "       select CAPTION INDEX... | press CAPTION BUTTON\n",
        stderr);
  return 2;
}
