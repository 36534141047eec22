// Waiting on windows while this thread's messages are served, and finding a shown
// window: shared by the tests and tools/window_driver.
#pragma once
#include <windows.h>

// Handles every message waiting for this thread. A quit message, which the saver
// window posts as it goes, is noted rather than acted on.
void PumpMessages();
// Whether a quit message was posted since the last call.
bool TakeQuitMessage();
// Pumps messages until the condition holds or the time runs out (never, with INFINITE).
template <typename Condition>
bool PumpUntil(Condition condition, DWORD timeoutMs = 5000) {
  DWORD start = GetTickCount();
  while (!condition()) {
    if (timeoutMs != INFINITE && GetTickCount() - start > timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

// What a window must be to be found, besides shown; a zero or null field takes any.
struct WindowWanted {
  DWORD processId;
  const char* className;
  const char* text;  // the caption of a top-level window, the text of a control
};
// The first shown top-level window that matches, or null.
HWND FindShownWindow(const WindowWanted& wanted);
// The first shown window inside the parent, at any depth, that matches, or null.
HWND FindShownChild(HWND parent, const WindowWanted& wanted);
