#include "render.h"
#include "layout.h"
#include "lines.h"
#include "settings/settings.h"
#include <string.h>

// The two fonts for one monitor's height.
struct MonitorFonts {
  int quotationHeight;
  HFONT quotation;
  HFONT author;
};

static LOGFONTA FontSettings;  // read once, at the first frame
static COLORREF TextColor = RGB(0, 255, 0);
static bool FontSettingsRead;
// One pair per distinct height; a pair that could not be made is kept too, so none is made twice.
static MonitorFonts Fonts[MonitorLimit];
static int FontCount;

struct MonitorList {
  LayoutRect rects[MonitorLimit];
  int count;
};
// The monitors in screen coordinates and the primary's full-screen height, read at the
// first frame and after each change of the desktop: asking at every frame costs as
// much as drawing it.
static MonitorList Monitors;
static int FullScreenHeight;
static bool MonitorsRead;

static void ReadFontSettingsOnce() {
  if (FontSettingsRead) return;
  FontSettings = {};
  TextColor = ReadFontSettings(&FontSettings);
  FontSettings.lfWeight = FW_BOLD;
  FontSettingsRead = true;
}

// The quotation's height follows the monitor, so the preview shows the same look small.
static const MonitorFonts* FontsFor(const MonitorLayout& layout) {
  for (int i = 0; i < FontCount; ++i)
    if (Fonts[i].quotationHeight == layout.quotationHeight) return &Fonts[i];
  // A frame needs at most MonitorLimit heights; more come only from windows resized without end.
  if (FontCount == MonitorLimit) return &Fonts[0];
  LOGFONTA font = FontSettings;
  MonitorFonts& made = Fonts[FontCount++];
  made.quotationHeight = font.lfHeight = layout.quotationHeight;
  made.quotation = CreateFontIndirectA(&font);
  font.lfHeight = layout.authorHeight;
  made.author = CreateFontIndirectA(&font);
  return &made;
}

void ForgetMonitors() {
  for (int i = 0; i < FontCount; ++i) {
    if (Fonts[i].quotation) DeleteObject(Fonts[i].quotation);
    if (Fonts[i].author) DeleteObject(Fonts[i].author);
  }
  FontCount = 0;
  Monitors.count = 0;
  MonitorsRead = false;
}

void ReleaseFonts() {
  ForgetMonitors();
  FontSettingsRead = false;
}

static BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM context) {
  MonitorList* list = reinterpret_cast<MonitorList*>(context);
  if (list->count == MonitorLimit) return FALSE;
  list->rects[list->count++] = {rect->left, rect->top, rect->right, rect->bottom};
  return TRUE;
}

// A preview child is a picture of one screen: its client rectangle is its only monitor,
// wherever its parent stands. So is any window when the system names no monitor.
static const MonitorList* MonitorsFor(HWND window, const LayoutRect& client, MonitorList* alone) {
  if (!MonitorsRead) {
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&Monitors));
    FullScreenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    MonitorsRead = true;
  }
  if (Monitors.count > 0 && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return &Monitors;
  alone->rects[0] = client;
  alone->count = 1;
  return alone;
}

// A field of a UTF-8 piece is UTF-8 too: it is cut only at ASCII separators and line ends.
// Decoded, it has no more units than bytes, so the line buffer holds it.
static void DrawFieldText(HDC dc, const char* text, RECT* box, UINT format, TextEncoding encoding) {
  int length = static_cast<int>(strlen(text));
  if (encoding == TextEncodingUtf8 && length > 0 && length < LineBufferSize) {
    wchar_t wide[LineBufferSize];
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, wide, LineBufferSize);
    if (units > 0) {
      DrawTextW(dc, wide, units, box, format);
      return;
    }
  }
  DrawTextA(dc, text, length, box, format);
}

// DT_NOPREFIX: an "&" in a quotation is shown as written, not as a mnemonic.
static void DrawField(HDC dc, HFONT font, const char* text, RECT* box, UINT format, TextEncoding encoding) {
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  DrawFieldText(dc, text, box, format | DT_NOPREFIX, encoding);
  if (previous) SelectObject(dc, previous);
}

static void DrawOnMonitor(HDC dc, const MonitorLayout& layout, const char* quotation, const char* attribution,
                          TextEncoding encoding) {
  const MonitorFonts* fonts = FontsFor(layout);
  RECT box = {layout.text.left, layout.text.top, layout.text.right, layout.text.bottom};
  // Vertical centring applies only to single lines, so the wrapped quotation starts at the top.
  if (quotation) DrawField(dc, fonts->quotation, quotation, &box, DT_WORDBREAK | DT_VCENTER | DT_CENTER, encoding);
  if (attribution) DrawField(dc, fonts->author, attribution, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER, encoding);
}

void DrawQuotation(HWND window, char* text, TextEncoding encoding) {
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  ReadFontSettingsOnce();
  SetTextColor(dc, TextColor);

  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  LayoutRect onScreen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  MonitorList alone;
  const MonitorList* monitors = MonitorsFor(window, onScreen, &alone);
  MonitorLayout layouts[MonitorLimit];
  int count = LayOutMonitors(monitors->rects, monitors->count, onScreen, FontSettings.lfHeight,
                             FullScreenHeight, layouts, MonitorLimit);

  char* quotation;
  char* attribution;
  SplitQuotation(text, &quotation, &attribution);
  for (int i = 0; i < count; ++i) DrawOnMonitor(dc, layouts[i], quotation, attribution, encoding);

  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  ReleaseDC(window, dc);
}
