/*
 * Serves the thread's messages and finds visible windows by process, class and text. Pumping notes
 * a quit message in a flag, and taking the flag pumps once more, then clears it. Both finders hand
 * a WindowSearch through the system's enumeration to one callback, which fills in the match.
 */
#include "window_wait.h"
#include <string.h>

static bool QuitMessageSeen;

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      QuitMessageSeen = true;
      // The loop goes on after a quit, so messages queued behind it are still dispatched.
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool TakeQuitMessage() {
  PumpMessages();
  bool seen = QuitMessageSeen;
  QuitMessageSeen = false;
  return seen;
}

namespace {
struct WindowSearch {
  const WindowWanted* wanted;
  HWND found;
};

// TRUE moves on to the next window; FALSE stops the enumeration, which makes the first match the
// one kept.
BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
  const WindowWanted& wanted = *search->wanted;
  if (!IsWindowVisible(window)) return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (wanted.processId && owner != wanted.processId) return TRUE;
  char className[64] = "";
  if (wanted.className && (!GetClassNameA(window, className, sizeof className) ||
                           strcmp(className, wanted.className) != 0))
    return TRUE;
  if (wanted.text) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    if (strcmp(text, wanted.text) != 0) return TRUE;
  }
  search->found = window;
  return FALSE;
}
}  // namespace

HWND FindShownWindow(const WindowWanted& wanted) {
  WindowSearch search = {&wanted, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindShownChild(HWND parent, const WindowWanted& wanted) {
  WindowSearch search = {&wanted, nullptr};
  EnumChildWindows(parent, MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
