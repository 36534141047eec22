// Drives windows under Wine for scripts/screenshots and the release's tests:
//   window_driver preview MODULE WIDTH HEIGHT  the saver as a preview child of a window of
//                                              that client size at the screen's corner,
//                                              drawn by this process, until killed
//   window_driver find CAPTION                 waits for the window; prints WxH+X+Y
//   window_driver select CAPTION INDEX...      selects those items of its category list
//   window_driver press CAPTION BUTTON         presses its button of that text, once enabled
//   window_driver close CAPTION                asks the window to close
//   window_driver keys CAPTION CLASS KEY...    posts those virtual-key codes to its control
//                                              of that class
// Each waits up to half a minute for its window or control. Exit code 0 on success, 1 when the
// window or control is not there, 2 on bad arguments.
#include "frame/screensaver.h"
#include "resources/resource.h"
#include "tests/window_wait.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// How long a window or control is waited for: a first Explorer window in a fresh prefix
// can take many seconds on a busy machine.
static const DWORD FindTimeoutMs = 30000;
static const char ParentClassName[] = "VerboluxPreviewParent";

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
  PumpUntil(TakeQuitMessage, INFINITE);
  return 0;
}

static HWND WaitForWindow(const char* caption) {
  HWND window = nullptr;
  PumpUntil([&] { return (window = FindShownWindow({0, nullptr, caption})) != nullptr; }, FindTimeoutMs);
  return window;
}

// A shown and enabled control anywhere inside the window, pages of a wizard included.
static HWND WaitForControl(const char* caption, const char* className, const char* text) {
  HWND control = nullptr;
  PumpUntil(
      [&] {
        HWND window = FindShownWindow({0, nullptr, caption});
        control = window ? FindShownChild(window, {0, className, text}) : nullptr;
        return control && IsWindowEnabled(control);
      },
      FindTimeoutMs);
  return control && IsWindowEnabled(control) ? control : nullptr;
}

static int PrintGeometry(const char* caption) {
  HWND window = WaitForWindow(caption);
  RECT box;
  if (!window || !GetWindowRect(window, &box)) return 1;
  printf("%ldx%ld+%ld+%ld\n", box.right - box.left, box.bottom - box.top, box.left, box.top);
  return 0;
}

static int CloseWindow(const char* caption) {
  HWND window = WaitForWindow(caption);
  return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

static bool ReadNumber(const char* text, long* number) {
  char* end;
  *number = strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && *number >= 0;
}

static int SelectCategories(const char* caption, char** indices, int count) {
  HWND dialog = WaitForWindow(caption);
  HWND list = dialog ? GetDlgItem(dialog, IDC_CATEGORIES) : nullptr;
  if (!list) return 1;
  for (int i = 0; i < count; ++i) {
    long index;
    if (!ReadNumber(indices[i], &index)) return 2;
    // An index past the list's end selects nothing: the list holds what the folder holds.
    SendMessageA(list, LB_SETSEL, TRUE, index);
  }
  return 0;
}

// Posted, not sent: the button may open a modal dialog that would hold a sender until it closes.
static int PressButton(const char* caption, const char* text) {
  HWND button = WaitForControl(caption, "Button", text);
  if (!button) return 1;
  return PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
}

static int PostKeys(const char* caption, const char* className, char** keys, int count) {
  HWND control = WaitForControl(caption, className, nullptr);
  if (!control) return 1;
  for (int i = 0; i < count; ++i) {
    long key;
    if (!ReadNumber(keys[i], &key)) return 2;
    PostMessageA(control, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    PostMessageA(control, WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
  }
  return 0;
}

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  if (strcmp(command, "preview") == 0 && argc == 5) return ShowPreview(argv[2], atoi(argv[3]), atoi(argv[4]));
  if (strcmp(command, "find") == 0 && argc == 3) return PrintGeometry(argv[2]);
  if (strcmp(command, "select") == 0 && argc >= 3) return SelectCategories(argv[2], argv + 3, argc - 3);
  if (strcmp(command, "press") == 0 && argc == 4) return PressButton(argv[2], argv[3]);
  if (strcmp(command, "close") == 0 && argc == 3) return CloseWindow(argv[2]);
  if (strcmp(command, "keys") == 0 && argc >= 4) return PostKeys(argv[2], argv[3], argv + 4, argc - 4);
  fputs("usage: window_driver preview MODULE WIDTH HEIGHT | find CAPTION | select CAPTION INDEX... |\n"
        "       press CAPTION BUTTON | close CAPTION | keys CAPTION CLASS KEY...\n",
        stderr);
  return 2;
}
