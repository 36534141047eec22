// Prints the cost of a frame at 1920 x 1080 against the GDI work no renderer can avoid,
// and, on a desktop of monitors of 1920 x 1080, 1280 x 1024 and 1024 x 768, the cost of
// one frame on all three against the sum of single frames of those sizes, beside what
// plain memory of those sizes costs to write.
#include "frame/screensaver.h"
#include "saver/render.h"
#include "saver/layout.h"
#include "saver/sequence.h"
#include "settings/settings.h"
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <iterator>
#include <vector>

static const char Line[] = "Imagination is more important than knowledge. For knowledge is limited.|Albert Einstein";
static const int Frames = 300;

static double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

static HWND CreateBenchWindow(RECT rect) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "VerboluxBench";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "VerboluxBench", "Bench", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return window;
}

// The same characters in both encodings: what UTF-8 costs is its decoding.
static const char AnsiLine[] = "Caf\xE9 society \x97 \x93na\xEFve\x94, d\xE9j\xE0 vu and the r\xF4le of a "
                               "soup\xE7on.|Zo\xEB Br\xFBl\xE9" "e";
static const char Utf8Line[] = "Caf\xC3\xA9 society \xE2\x80\x94 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D, "
                               "d\xC3\xA9j\xC3\xA0 vu and the r\xC3\xB4le of a soup\xC3\xA7on.|Zo\xC3\xAB "
                               "Br\xC3\xBBl\xC3\xA9" "e";

static double TimeDrawQuotation(HWND window, const char* line, TextEncoding encoding) {
  char text[256];
  strcpy(text, line);
  DrawQuotation(window, text, encoding);  // the fonts are made here, once
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < Frames; ++i) {
    strcpy(text, line);
    DrawQuotation(window, text, encoding);
  }
  GdiFlush();
  QueryPerformanceCounter(&end);
  ReleaseFonts();
  return Seconds(start, end) / Frames;
}

// One fill and, on each part of the window (client coordinates), the two DrawTextA calls
// with fonts made once: the floor for any renderer.
static double TimeBaseline(HWND window, const std::vector<RECT>& parts) {
  // The same fonts as the renderer's, so that both draw the same glyphs.
  LOGFONTA font = {};
  COLORREF color = ReadFontSettings(&font);
  font.lfWeight = FW_BOLD;
  int setting = font.lfHeight;
  std::vector<HFONT> quotationFonts, authorFonts;
  std::vector<RECT> boxes;
  for (const RECT& part : parts) {
    int width = part.right - part.left, height = part.bottom - part.top;
    font.lfHeight = QuotationFontHeight(setting, height, GetSystemMetrics(SM_CYFULLSCREEN));
    quotationFonts.push_back(CreateFontIndirectA(&font));
    font.lfHeight = AuthorFontHeight(font.lfHeight);
    authorFonts.push_back(CreateFontIndirectA(&font));
    boxes.push_back({part.left + width / 20, part.top + height / 20, part.right - width / 20,
                     part.bottom - height / 20});
  }
  RECT client;
  GetClientRect(window, &client);
  const char* quotation = "Imagination is more important than knowledge. For knowledge is limited.";
  const char* author = "Albert Einstein";
  HDC dc = GetDC(window);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < Frames; ++i) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (size_t part = 0; part < parts.size(); ++part) {
      HGDIOBJ previous = SelectObject(dc, quotationFonts[part]);
      DrawTextA(dc, quotation, -1, &boxes[part], DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
      SelectObject(dc, authorFonts[part]);
      DrawTextA(dc, author, -1, &boxes[part], DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
      SelectObject(dc, previous);
    }
  }
  GdiFlush();
  QueryPerformanceCounter(&end);
  ReleaseDC(window, dc);
  for (HFONT made : quotationFonts) DeleteObject(made);
  for (HFONT made : authorFonts) DeleteObject(made);
  return Seconds(start, end) / Frames;
}

static const SIZE MonitorSizes[] = {{1920, 1080}, {1280, 1024}, {1024, 768}};

static BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM context) {
  std::vector<RECT>* monitors = reinterpret_cast<std::vector<RECT>*>(context);
  monitors->push_back(*rect);
  return TRUE;
}

// The desktop's monitors in the order of MonitorSizes, or none when they are not those.
static std::vector<RECT> BenchMonitors() {
  std::vector<RECT> found, ordered;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
  for (const SIZE& size : MonitorSizes)
    for (const RECT& monitor : found)
      if (monitor.right - monitor.left == size.cx && monitor.bottom - monitor.top == size.cy) {
        ordered.push_back(monitor);
        break;
      }
  if (found.size() != std::size(MonitorSizes) || ordered.size() != found.size()) ordered.clear();
  return ordered;
}

// Each window alone on the screen, so that none hides part of another's frame.
static double TimeDrawQuotationOn(RECT rect) {
  HWND window = CreateBenchWindow(rect);
  double time = TimeDrawQuotation(window, Line, TextEncodingAnsi);
  DestroyWindow(window);
  return time;
}

static double TimeBaselineOn(RECT rect, const std::vector<RECT>& monitors) {
  HWND window = CreateBenchWindow(rect);
  std::vector<RECT> parts;
  for (RECT monitor : monitors) {
    OffsetRect(&monitor, -rect.left, -rect.top);
    parts.push_back(monitor);
  }
  double time = TimeBaseline(window, parts);
  DestroyWindow(window);
  return time;
}

// Writing every pixel of a surface of that size once, with no window and no GDI: what the
// machine's memory alone charges for a larger surface.
static double TimePixelWrites(SIZE size) {
  std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 1);
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < Frames; ++i) {
    memset(pixels.data(), i, pixels.size() * sizeof(DWORD));
    asm volatile("" : : "r"(pixels.data()) : "memory");  // keep every write
  }
  QueryPerformanceCounter(&end);
  return Seconds(start, end) / Frames;
}

// One window over the whole desktop against one window on each monitor alone, the best of
// several interleaved rounds each.
static void CompareSeveralMonitors() {
  std::vector<RECT> monitors = BenchMonitors();
  if (monitors.empty()) {
    printf("frame on three monitors: not measured, the desktop is not 1920x1080, 1280x1024 and 1024x768\n");
    return;
  }
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  RECT desktop = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  double all = 1e9, baseline = 1e9, allWrites = 1e9;
  std::vector<double> single(monitors.size(), 1e9), singleWrites(monitors.size(), 1e9);
  for (int round = 0; round < 7; ++round) {
    all = std::min(all, TimeDrawQuotationOn(desktop));
    baseline = std::min(baseline, TimeBaselineOn(desktop, monitors));
    for (size_t i = 0; i < monitors.size(); ++i) single[i] = std::min(single[i], TimeDrawQuotationOn(monitors[i]));
    allWrites = std::min(allWrites, TimePixelWrites({desktop.right - desktop.left, desktop.bottom - desktop.top}));
    for (size_t i = 0; i < monitors.size(); ++i) singleWrites[i] = std::min(singleWrites[i], TimePixelWrites(MonitorSizes[i]));
  }
  double sum = 0, sumWrites = 0;
  for (double time : single) sum += time;
  for (double time : singleWrites) sumWrites += time;
  printf("frame on three monitors: DrawQuotation %.3f ms, single frames %.3f + %.3f + %.3f = %.3f ms, "
         "ratio %.2f (target 1.2 or less)\n",
         all * 1e3, single[0] * 1e3, single[1] * 1e3, single[2] * 1e3, sum * 1e3, all / sum);
  // What one window over the whole desktop costs the platform, whoever draws into it.
  printf("frame on three monitors: DrawQuotation %.3f ms, baseline on the same window %.3f ms, ratio %.2f\n",
         all * 1e3, baseline * 1e3, all / baseline);
  printf("pixel writes alone: %.3f ms for the whole desktop, %.3f ms for the three monitors' sizes, ratio %.2f\n",
         allWrites * 1e3, sumWrites * 1e3, allWrites / sumWrites);
}

// "saver_bench monitors" compares the frames on three monitors; without an argument it
// measures the frame on one screen.
int main(int argumentCount, char** arguments) {
  if (argumentCount > 1 && strcmp(arguments[1], "monitors") == 0) {
    CompareSeveralMonitors();
    return 0;
  }
  HWND window = CreateBenchWindow({0, 0, 1920, 1080});
  // The best of several interleaved rounds: what the machine's other work adds is noise.
  double baseline = 1e9, frame = 1e9, ansi = 1e9, utf8 = 1e9;
  for (int round = 0; round < 7; ++round) {
    baseline = std::min(baseline, TimeBaseline(window, {{0, 0, 1920, 1080}}));
    frame = std::min(frame, TimeDrawQuotation(window, Line, TextEncodingAnsi));
    ansi = std::min(ansi, TimeDrawQuotation(window, AnsiLine, TextEncodingAnsi));
    utf8 = std::min(utf8, TimeDrawQuotation(window, Utf8Line, TextEncodingUtf8));
  }
  DestroyWindow(window);
  printf("frame at 1920x1080: DrawQuotation %.3f ms, baseline %.3f ms, ratio %.2f (target 1.2 or less)\n",
         frame * 1e3, baseline * 1e3, frame / baseline);
  printf("UTF-8 frame at 1920x1080: %.3f ms, the same text in Windows-1252 %.3f ms, ratio %.2f (target 1.1 or less)\n",
         utf8 * 1e3, ansi * 1e3, utf8 / ansi);

  return 0;
}
