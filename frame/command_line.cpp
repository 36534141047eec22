#include "command_line.h"

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipProgramName(const char* commandLine) {
  const char* p = commandLine;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p && !IsBlank(*p)) ++p;
  }
  while (IsBlank(*p)) ++p;
  return p;
}

// A window handle in decimal after the mode letter, as "/p 123" or "/p:123".
// Anything but digits (and trailing blanks), or a value past 32 bits, is no handle.
static bool ReadWindowHandle(const char* p, uint32_t* window) {
  while (IsBlank(*p) || *p == ':') ++p;
  if (!IsDigit(*p)) return false;
  uint64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > 0xFFFFFFFFu) return false;
  }
  while (IsBlank(*p)) ++p;
  if (*p != '\0' || value == 0) return false;
  *window = static_cast<uint32_t>(value);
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
