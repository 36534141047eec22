// Prints the cost of a frame at 1920 x 1080 against the GDI work no renderer can avoid.
#include "frame/screensaver.h"
#include "saver/render.h"
#include "saver/layout.h"
#include "saver/sequence.h"
#include "settings/settings.h"
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>

static const char Line[] = "Imagination is more important than knowledge. For knowledge is limited.|Albert Einstein";
static const int Frames = 300;

static double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

static HWND CreateBenchWindow(int width, int height) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "VerboluxBench";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "VerboluxBench", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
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

// One fill and the two DrawTextA calls with fonts made once: the floor for any renderer.
static double TimeBaseline(HWND window) {
  // The same fonts as the renderer's, so that both draw the same glyphs.
  LOGFONTA font = {};
  COLORREF color = ReadFontSettings(&font);
  font.lfWeight = FW_BOLD;
  font.lfHeight = QuotationFontHeight(font.lfHeight, 1080, GetSystemMetrics(SM_CYFULLSCREEN));
  HFONT quotationFont = CreateFontIndirectA(&font);
  font.lfHeight = AuthorFontHeight(font.lfHeight);
  HFONT authorFont = CreateFontIndirectA(&font);
  RECT client = {0, 0, 1920, 1080}, box = {96, 54, 1824, 1026};
  const char* quotation = "Imagination is more important than knowledge. For knowledge is limited.";
  const char* author = "Albert Einstein";
  HDC dc = GetDC(window);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < Frames; ++i) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ previous = SelectObject(dc, quotationFont);
    DrawTextA(dc, quotation, -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, authorFont);
    DrawTextA(dc, author, -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
  }
  GdiFlush();
  QueryPerformanceCounter(&end);
  ReleaseDC(window, dc);
  DeleteObject(quotationFont);
  DeleteObject(authorFont);
  return Seconds(start, end) / Frames;
}

int main() {
  HWND window = CreateBenchWindow(1920, 1080);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  // The best of several interleaved rounds: what the machine's other work adds is noise.
  double baseline = 1e9, frame = 1e9, ansi = 1e9, utf8 = 1e9;
  for (int round = 0; round < 7; ++round) {
    baseline = std::min(baseline, TimeBaseline(window));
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
