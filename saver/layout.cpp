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
