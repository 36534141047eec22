#include "render.h"
#include "layout.h"
#include "lines.h"
#include "settings/settings.h"
#include <string.h>

static HFONT QuotationFont;
static HFONT AuthorFont;
static COLORREF TextColor = RGB(0, 255, 0);
static bool FontsBuilt;  // set even when a font could not be made, so none is made twice

// The quotation's height follows the window, so the preview shows the same look small.
static void BuildFonts(int clientHeight) {
  LOGFONTA font = {};
  TextColor = ReadFontSettings(&font);
  font.lfWeight = FW_BOLD;
  font.lfHeight = QuotationFontHeight(font.lfHeight, clientHeight, GetSystemMetrics(SM_CYFULLSCREEN));
  QuotationFont = CreateFontIndirectA(&font);
  font.lfHeight = AuthorFontHeight(font.lfHeight);
  AuthorFont = CreateFontIndirectA(&font);
  FontsBuilt = true;
}

void ReleaseFonts() {
  if (QuotationFont) DeleteObject(QuotationFont);
  if (AuthorFont) DeleteObject(AuthorFont);
  QuotationFont = AuthorFont = nullptr;
  FontsBuilt = false;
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

void DrawQuotation(HWND window, char* text, TextEncoding encoding) {
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  if (!FontsBuilt) BuildFonts(client.bottom - client.top);

  RECT box = client;
  InflateRect(&box, -TextMargin(client.right - client.left), -TextMargin(client.bottom - client.top));
  SetTextColor(dc, TextColor);

  char* quotation;
  char* attribution;
  SplitQuotation(text, &quotation, &attribution);
  // Vertical centring applies only to single lines, so the wrapped quotation starts at the top.
  if (quotation) DrawField(dc, QuotationFont, quotation, &box, DT_WORDBREAK | DT_VCENTER | DT_CENTER, encoding);
  if (attribution) DrawField(dc, AuthorFont, attribution, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER, encoding);

  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  ReleaseDC(window, dc);
}
