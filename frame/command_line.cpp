#include "command_line.h"
#include "utils/text.h"

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of name when the command line starts with it as a whole word, else 0.
static int NameLength(const char* commandLine, const char* name) {
  int length = 0;
  for (; name[length]; ++length)
    if (FoldCase(commandLine[length]) != FoldCase(name[length])) return 0;
  bool ends = commandLine[length] == '\0' || IsBlank(commandLine[length]);
  return ends ? length : 0;
}

const char* SkipProgramName(const char* commandLine, const char* modulePath, const char* shortModulePath) {
  const char* p = commandLine;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else if (int length = NameLength(p, modulePath)) {
    p += length;
  } else if (int shortLength = NameLength(p, shortModulePath)) {
    p += shortLength;
  } else {
    while (*p && !IsBlank(*p)) ++p;
  }
  while (IsBlank(*p)) ++p;
  return p;
}

// A window handle in decimal after the mode letter, as "/p 123" or "/p:123". A 64-bit
// system may pass a handle sign-extended; only its low 32 bits name the window. Anything
// but digits (and trailing blanks), or a value past 64 bits, is no handle.
static bool ReadWindowHandle(const char* p, uint32_t* window) {
  while (IsBlank(*p) || *p == ':') ++p;
  if (!IsDigit(*p)) return false;
  uint64_t value = 0;
  for (; IsDigit(*p); ++p) {
    uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  while (IsBlank(*p)) ++p;
  uint32_t low = static_cast<uint32_t>(value);
  if (*p != '\0' || low == 0) return false;
  *window = low;
  return true;
}

SaverArguments ParseSaverArguments(const char* arguments) {
  const char* p = arguments;
  while (IsBlank(*p) || *p == '-' || *p == '/') ++p;
  SaverArguments result = {SaverModeInvalid, 0};
  switch (*p) {
    case '\0':
      result.mode = SaverModeConfigureUnowned;
      break;
    case 'c': case 'C':
      result.mode = SaverModeConfigure;
      break;
    case 's': case 'S':
      result.mode = SaverModeFullScreen;
      break;
    case 'p': case 'P':
      if (ReadWindowHandle(p + 1, &result.window)) result.mode = SaverModePreview;
      break;
    case 'a': case 'A':
      // The password belongs to the system; a handle is read only to be tidy.
      result.mode = SaverModePassword;
      ReadWindowHandle(p + 1, &result.window);
      break;
    default:
      break;
  }
  return result;
}
