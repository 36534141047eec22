#include "frame/screensaver.h"
#include "render.h"
#include "sequence.h"
#include "settings/settings.h"
#include "settings/speeds.h"

static UINT_PTR TimerId;
static int BusyFlag;

static void RunTick(HWND window) {
  if (BusyFlag) return;
  BusyFlag = 1;
  char line[LineBufferSize];
  TextEncoding encoding;
  if (AdvanceSequence(line, &encoding)) DrawQuotation(window, line, encoding);
  BusyFlag = 0;
}

// The default erase paints the window black, so it runs first and the line drawn
// after it stays on screen. Each erase restarts the pace from this moment.
static LRESULT OnEraseBackground(HWND window, WPARAM wParam, LPARAM lParam) {
  LRESULT erased = DefScreenSaverProc(window, WM_ERASEBKGND, wParam, lParam);
  char rate[SaverRateSize];
  ReadRate("Medium", rate, sizeof rate);
  TimerId = SetTimer(window, 0, IntervalForRate(rate), nullptr);
  SendMessageA(window, WM_TIMER, 0, 0);
  return erased;
}

static LRESULT OnDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
  // SetTimer answers a window timer with a non-zero token, not its number: the timer is number 0.
  if (TimerId) KillTimer(window, 0);
  TimerId = 0;
  EndSequence();
  ReleaseFonts();
  return DefScreenSaverProc(window, WM_DESTROY, wParam, lParam);
}

extern "C" LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return OnEraseBackground(window, wParam, lParam);
    case WM_TIMER:      RunTick(window); return 0;
    case WM_DESTROY:    return OnDestroy(window, wParam, lParam);
    default:            return DefScreenSaverProc(window, message, wParam, lParam);
  }
}
