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
  if (fullHeight == 0) return settingHeight;
  // 64 bits hold any product of two 32-bit values; only the quotient may need clamping.
  int64_t height = static_cast<int64_t>(clientHeight) * settingHeight / fullHeight;
  if (height > INT32_MAX) return INT32_MAX;
  if (height < INT32_MIN) return INT32_MIN;
  return static_cast<int>(height);
}

int AuthorFontHeight(int quotationHeight) { return quotationHeight / 3; }

int TextMargin(int size) { return size / 20; }
