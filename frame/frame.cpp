#include "screensaver.h"
#include "command_line.h"
#include "resources/resource.h"
#include <commctrl.h>
#include <string.h>

HINSTANCE SaverInstance;

static const char SaverClassName[] = "WindowsScreenSaverClass";
static const char SaverTitle[] = "Verbolux";
// Held by the running full-screen saver. Other programs' savers share the class name, so
// only this name says that the running one is ours.
static const char SaverMutexName[] = "Local\\Verbolux.ScreenSaver.Running";
// A move of the pointer within this many pixels of where it first was is jitter.
static const int MouseMoveTolerance = 4;

static bool IsPreview;          // the window is a child of the system's preview window
static bool HavePointerOrigin;  // the first mouse move has been seen
static POINT PointerOrigin;
static bool Closing;

// The module's full path; false, with path empty, when it cannot be had whole.
static bool ReadModulePath(HINSTANCE instance, char (&path)[MAX_PATH]) {
  DWORD length = GetModuleFileNameA(instance, path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return true;
  path[0] = '\0';
  return false;
}

bool GetModuleDirectory(char (&directory)[MAX_PATH]) {
  char modulePath[MAX_PATH];
  directory[0] = '\0';
  if (!ReadModulePath(SaverInstance, modulePath)) return false;
  char* lastSeparator = strrchr(modulePath, '\\');
  if (!lastSeparator) return false;
  lastSeparator[1] = '\0';
  memcpy(directory, modulePath, static_cast<size_t>(lastSeparator - modulePath) + 2);
  return true;
}

static void CloseSaver(HWND window) {
  if (Closing) return;
  Closing = true;
  PostMessageA(window, WM_CLOSE, 0, 0);
}

static LRESULT EraseBlack(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 1;
}

// The first move arrives when the window appears under a still pointer; later
// moves close the saver only when they leave the tolerance around that point.
static void OnMouseMove(HWND window) {
  POINT pointer;
  if (!GetCursorPos(&pointer)) return;
  if (!HavePointerOrigin) {
    PointerOrigin = pointer;
    HavePointerOrigin = true;
    return;
  }
  if (abs(pointer.x - PointerOrigin.x) > MouseMoveTolerance ||
      abs(pointer.y - PointerOrigin.y) > MouseMoveTolerance)
    CloseSaver(window);
}

static bool ClosesOnInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL:
      return true;
    default:
      return false;
  }
}

// The whole virtual screen, so that every monitor goes dark.
static RECT VirtualScreen() {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Monitors came, went or changed size: the window covers the new desktop, and the pointer
// the system moved onto it is no user's.
static void OnDisplayChange(HWND window) {
  RECT screen = VirtualScreen();
  SetWindowPos(window, HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
               SWP_NOACTIVATE);
  HavePointerOrigin = false;
}

static LRESULT FullScreenDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (ClosesOnInput(message)) {
    CloseSaver(window);
    return 0;
  }
  switch (message) {
    case WM_MOUSEMOVE:
      OnMouseMove(window);
      return 0;
    case WM_ACTIVATEAPP:
      if (!wParam) CloseSaver(window);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) CloseSaver(window);
      break;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_SYSCOMMAND:
      // The system must not start another saver over this one; the displays may still sleep.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    case WM_DISPLAYCHANGE:
      OnDisplayChange(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

extern "C" LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return EraseBlack(window, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  if (IsPreview) return DefWindowProcA(window, message, wParam, lParam);
  return FullScreenDefault(window, message, wParam, lParam);
}

static bool RegisterSaverClass(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = ScreenSaverProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, IDI_SAVER);
  windowClass.lpszClassName = SaverClassName;
  return RegisterClassA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateSaverWindow(HINSTANCE instance, HWND parent) {
  if (!RegisterSaverClass(instance)) return nullptr;
  IsPreview = parent != nullptr;
  HavePointerOrigin = false;
  Closing = false;
  if (IsPreview) {
    RECT client;
    if (!GetClientRect(parent, &client)) return nullptr;
    return CreateWindowExA(0, SaverClassName, "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           0, 0, client.right, client.bottom, parent, nullptr, instance, nullptr);
  }
  RECT screen = VirtualScreen();
  return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, SaverClassName, SaverTitle, WS_POPUP | WS_VISIBLE,
                         screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top, nullptr,
                         nullptr, instance, nullptr);
}

static int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

static int RunFullScreen(HINSTANCE instance) {
  // One Verbolux saver at a time: a second start leaves the first in charge.
  HANDLE running = CreateMutexA(nullptr, FALSE, SaverMutexName);
  if (running && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(running);
    HWND first = FindWindowA(SaverClassName, SaverTitle);
    if (first) SetForegroundWindow(first);
    return 0;
  }
  HWND window = CreateSaverWindow(instance, nullptr);
  int exitCode = 1;
  if (window) {
    SetForegroundWindow(window);
    ShowCursor(FALSE);
    exitCode = RunMessageLoop();
    ShowCursor(TRUE);
  }
  if (running) CloseHandle(running);
  return exitCode;
}

static int RunPreview(HINSTANCE instance, HWND parent) {
  if (!IsWindow(parent)) return 1;
  if (!CreateSaverWindow(instance, parent)) return 1;
  return RunMessageLoop();
}

// The manifest asks for the version 6 common controls, which draw the dialogs in the
// system's visual style; they are registered before the first dialog is made. Should
// that fail, the dialogs still open with the system's plain controls.
static void InitialiseCommonControls() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

static int RunConfiguration(HINSTANCE instance, HWND owner) {
  InitialiseCommonControls();
  if (!RegisterDialogClasses(instance)) return 0;
  return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIGURE), owner,
                                          ScreenSaverConfigureDialog, 0));
}

// The module's full path and its short form, each empty when it cannot be had whole.
static void ReadModuleNames(HINSTANCE instance, char (&path)[MAX_PATH], char (&shortPath)[MAX_PATH]) {
  DWORD length = ReadModulePath(instance, path) ? GetShortPathNameA(path, shortPath, MAX_PATH) : 0;
  if (length == 0 || length >= MAX_PATH) shortPath[0] = '\0';
}

int RunScreenSaver(HINSTANCE instance, const char* commandLine) {
  SaverInstance = instance;
  char path[MAX_PATH], shortPath[MAX_PATH];
  ReadModuleNames(instance, path, shortPath);
  SaverArguments arguments = ParseSaverArguments(SkipProgramName(commandLine, path, shortPath));
  switch (arguments.mode) {
    case SaverModeFullScreen:
      return RunFullScreen(instance);
    case SaverModePreview:
      return RunPreview(instance, reinterpret_cast<HWND>(static_cast<UINT_PTR>(arguments.window)));
    case SaverModeConfigure:
      return RunConfiguration(instance, GetForegroundWindow());
    case SaverModeConfigureUnowned:
      return RunConfiguration(instance, nullptr);
    case SaverModePassword:
      // On the NT family the password is the system's own, asked at the lock screen.
      return 0;
    case SaverModeInvalid:
    default:
      return 2;
  }
}
