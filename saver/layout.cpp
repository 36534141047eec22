#include "layout.h"
#include <stdint.h>
#include <string.h>

static char* NextField(char** cursor) {
  char* p = *cursor;
  while (*p == '|') ++p;
  if (*p == '\0') {
    *cursor = p;
    return nullptr;
  }
  char* field = p;
  while (*p && *p != '|') ++p;
  if (*p) *p++ = '\0';
  *cursor = p;
  return field;
}

static void CutLineEnd(char* text) {
  size_t length = strlen(text);
  if (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) text[length - 1] = '\0';
}

void SplitQuotation(char* text, char** quotation, char** attribution) {
  char* cursor = text;
  *quotation = NextField(&cursor);
  *attribution = *quotation ? NextField(&cursor) : nullptr;
  if (*attribution) {
    CutLineEnd(*attribution);
    CutLineEnd(*attribution);
  }
}

int QuotationFontHeight(int settingHeight, int clientHeight, int fullHeight) {
  // 64 bits hold any product of two 32-bit values, and the quotient of one.
  int64_t height = settingHeight;
  if (fullHeight != 0) height = static_cast<int64_t>(clientHeight) * settingHeight / fullHeight;
  int64_t limit = clientHeight < 0 ? -static_cast<int64_t>(clientHeight) : clientHeight;
  if (limit > INT32_MAX) limit = INT32_MAX;
  if (height > limit) return static_cast<int>(limit);
  if (height < -limit) return static_cast<int>(-limit);
  return static_cast<int>(height);
}

int AuthorFontHeight(int quotationHeight) { return quotationHeight / 3; }

int TextMargin(int size) { return size / 20; }

static int Larger(int a, int b) { return a > b ? a : b; }
static int Smaller(int a, int b) { return a < b ? a : b; }

int LayOutMonitors(const LayoutRect* monitors, int monitorCount, LayoutRect client, int settingHeight,
                   int fullHeight, MonitorLayout* layouts, int capacity) {
  int count = 0;
  for (int i = 0; i < monitorCount && count < capacity; ++i) {
    LayoutRect part = {Larger(monitors[i].left, client.left), Larger(monitors[i].top, client.top),
                       Smaller(monitors[i].right, client.right), Smaller(monitors[i].bottom, client.bottom)};
    if (part.right <= part.left || part.bottom <= part.top) continue;
    // In client coordinates the part lies within the window, whose sides fit an int on any desktop.
    int64_t left = static_cast<int64_t>(part.left) - client.left, top = static_cast<int64_t>(part.top) - client.top;
    int64_t width = static_cast<int64_t>(part.right) - part.left, height = static_cast<int64_t>(part.bottom) - part.top;
    if (left + width > INT32_MAX || top + height > INT32_MAX) continue;
    int marginX = TextMargin(static_cast<int>(width)), marginY = TextMargin(static_cast<int>(height));
    MonitorLayout& layout = layouts[count++];
    layout.text = {static_cast<int>(left) + marginX, static_cast<int>(top) + marginY,
                   static_cast<int>(left + width) - marginX, static_cast<int>(top + height) - marginY};
    layout.quotationHeight = QuotationFontHeight(settingHeight, static_cast<int>(height), fullHeight);
    layout.authorHeight = AuthorFontHeight(layout.quotationHeight);
  }
  return count;
}
