/*
 * Runs a saver as a separate process, finds its windows, sends it ticks and reads its exit code
 * and memory use. It also makes the frames the saver is expected to show, in the test's own
 * process and in a window covering the virtual screen, and compares them with what the screen
 * shows. ReferenceFrames draws through the renderer itself, while WideReferenceFrames takes only
 * settings and layout from the program and draws wide text with GDI.
 */
#include "saver_process.h"
#include "saver/layout.h"
#include "saver/render.h"
#include "settings/settings.h"
#include <psapi.h>

const char SaverClass[] = "WindowsScreenSaverClass";

// The module path is quoted so that one with spaces stays a single first argument; the other
// constructor passes its text on unchanged.
SaverProcess::SaverProcess(const std::string& module, const std::string& arguments)
    : SaverProcess(module, WholeCommandLine{"\"" + module + "\" " + arguments}) {}

// Taken by value because CreateProcessA wants a writable buffer. A failed start is only recorded
// in started_, which the other methods check or the caller must.
SaverProcess::SaverProcess(const std::string& module, WholeCommandLine commandLine) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  started_ = CreateProcessA(module.c_str(), commandLine.text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process_) != 0;
}

SaverProcess::~SaverProcess() {
  if (!started_) return;
  if (Running()) TerminateProcess(process_.hProcess, 99);
  // TerminateProcess returns before the process has ended, so this waits, for at most five
  // seconds, to keep it from overlapping with the next test.
  WaitForSingleObject(process_.hProcess, 5000);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool SaverProcess::Running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

// Returns -1 when the process has not ended in time; an exit code of 0xFFFFFFFF would look the
// same.
int SaverProcess::ExitCode(DWORD timeoutMs) {
  bool ended = PumpUntil([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs);
  DWORD code = 0;
  if (!ended || !GetExitCodeProcess(process_.hProcess, &code)) return -1;
  return static_cast<int>(code);
}

HWND SaverProcess::TopLevelWindow(const char* className) const {
  if (!started_) return nullptr;  // a process id of 0 would take any process's window
  return FindShownWindow({process_.dwProcessId, className, nullptr});
}

HWND SaverProcess::WaitForWindow(const char* className) const {
  HWND window = nullptr;
  // The lambda stores each result, so on a timeout the last one, null, is returned.
  PumpUntil([&] { return (window = TopLevelWindow(className)) != nullptr; });
  return window;
}

size_t SaverProcess::PrivateBytes() const {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process_.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return 0;
  // Older Windows versions leave PrivateUsage at zero and give the same figure in PagefileUsage.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// The ticks wait in the window's queue of sent messages, which is served in order, so
// all have run when the last one is answered.
bool SendTicks(HWND window, int count) {
  // Starts at 1 because the last tick is the one sent below: a count of 3 queues two here. A count
  // of 0 still sends one.
  for (int i = 1; i < count; ++i)
    if (!SendNotifyMessageA(window, WM_TIMER, 0, 0)) return false;
  DWORD_PTR result;
  return SendMessageTimeoutA(window, WM_TIMER, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
}

// WM_NULL asks the window to do nothing, so a reply shows only that its thread handles messages.
bool Answers(HWND window) {
  DWORD_PTR result;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 1000, &result) != 0;
}

std::vector<Picture> ReferenceFrames(const std::vector<std::string>& lines, TextEncoding encoding) {
  // Makes the renderer build its fonts from the current settings; the release at the end keeps
  // them from being reused under later ones.
  ReleaseFonts();
  HWND window = CreatePlainWindow(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  std::vector<Picture> frames;
  for (const std::string& line : lines) {
    std::string text = line;
    DrawQuotation(window, text.data(), encoding);
    // Read from the window itself: what reaches the screen may lag behind it.
    frames.push_back(CaptureWindow(window));
  }
  DestroyWindow(window);
  ReleaseFonts();
  PumpMessages();
  return frames;
}

std::vector<Picture> WideReferenceFrames(const std::vector<std::wstring>& texts) {
  HWND window = CreatePlainWindow(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  RECT client;
  GetClientRect(window, &client);
  LOGFONTA font = {};
  COLORREF color = ReadFontSettings(&font);
  font.lfWeight = FW_BOLD;
  font.lfHeight = QuotationFontHeight(font.lfHeight, client.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
  HFONT quotationFont = CreateFontIndirectA(&font);
  // Must follow the scaling above, since the author's height is derived from the quotation's final
  // height, not from the setting.
  font.lfHeight = AuthorFontHeight(font.lfHeight);
  HFONT authorFont = CreateFontIndirectA(&font);
  RECT box = client;
  // Negative amounts shrink the rectangle. A client area starts at (0, 0), so right and bottom are
  // its width and height.
  InflateRect(&box, -TextMargin(client.right), -TextMargin(client.bottom));
  std::vector<Picture> frames;
  for (const std::wstring& text : texts) {
    size_t bar = text.find(L'|');
    // Without a bar, find gives npos and substr takes the whole text. Only the first bar splits:
    // "A|B|C" would put "B|C" at the bottom where the renderer shows "B", so texts should hold one
    // bar at most.
    std::wstring quotation = text.substr(0, bar);
    HDC dc = GetDC(window);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    HGDIOBJ previous = SelectObject(dc, quotationFont);
    DrawTextW(dc, quotation.c_str(), -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    if (bar != std::wstring::npos) {
      SelectObject(dc, authorFont);
      DrawTextW(dc, text.c_str() + bar + 1, -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    frames.push_back(CaptureWindow(window));
  }
  DestroyWindow(window);
  DeleteObject(quotationFont);
  DeleteObject(authorFont);
  PumpMessages();
  return frames;
}

::testing::AssertionResult ScreenShows(const Picture& expected, const std::string& what) {
  Picture shown;
  // The screen may lag behind the window, so it is captured again until it matches or five seconds
  // pass; the last capture stays in shown for saving.
  bool same = PumpUntil([&] { return (shown = CaptureScreen()) == expected; }, 5000);
  if (same) return ::testing::AssertionSuccess();
  // Kept across calls, so that each failure in a run saves its pictures under a new number, from 1
  // up.
  static int failures;
  std::string name = TestProgramDirectory() + "failed-frame-" + std::to_string(++failures);
  SavePicture(shown, name + "-shown.bmp");
  SavePicture(expected, name + "-expected.bmp");
  return ::testing::AssertionFailure() << "the screen does not show " << what;
}
