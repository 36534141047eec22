/*
 * Turns category names into file paths and back, and steps through a key list. BuildCategoryPath
 * accepts only what IsPlainCategoryName lets through, which in turn asks IsDeviceName, so a name
 * with a separator or a device's name yields no path.
 */
#include "categories.h"
#include "utils/text.h"
#include <stdio.h>
#include <string.h>

bool IsDeviceName(const char* name) {
  static const char* const Devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  size_t length = strcspn(name, ".");
  while (length > 0 && name[length - 1] == ' ') --length;
  char stem[8];
  // The longest device name, CONOUT$, fills the 8 bytes with its zero, so a longer stem matches
  // none.
  if (length >= sizeof stem) return false;
  memcpy(stem, name, length);
  stem[length] = '\0';
  for (const char* device : Devices)
    if (EqualIgnoringCase(stem, device)) return true;
  // COM0 to COM9 and LPT0 to LPT9, the superscript digits one, two and three included.
  if (length != 4 || !strchr("0123456789\xB9\xB2\xB3", stem[3])) return false;
  // Cuts the digit off, so "com5" is compared as "com".
  stem[3] = '\0';
  return EqualIgnoringCase(stem, "COM") || EqualIgnoringCase(stem, "LPT");
}

bool IsPlainCategoryName(const char* name) {
  if (strlen(name) >= static_cast<size_t>(CategoryNameSize)) return false;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  return strpbrk(name, "\\/:") == nullptr && !IsDeviceName(name);
}

bool BuildCategoryPath(char (&path)[PathSize], const char* directory, const char* name) {
  path[0] = '\0';
  if (!IsPlainCategoryName(name)) return false;
  int length = snprintf(path, sizeof path, "%s%s.qdt", directory, name);
  // snprintf returns the length the whole path needs, so PathSize or more means it was cut; the
  // path is emptied again.
  if (length < 0 || length >= PathSize) {
    path[0] = '\0';
    return false;
  }
  return true;
}

bool CategoryNameFromPath(const char* path, char (&name)[CategoryNameSize]) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  // Only the last dot after the last separator counts: "a.b.qdt" gives "a.b".
  const char* dot = strrchr(base, '.');
  size_t length = dot ? static_cast<size_t>(dot - base) : strlen(base);
  bool fits = length < sizeof name;
  if (!fits) length = sizeof name - 1;
  memcpy(name, base, length);
  name[length] = '\0';
  return fits;
}

CategoryStep NextCategory(const char* keys, const char* current) {
  const char* first = keys;
  for (const char* key = keys; *key; key += strlen(key) + 1) {
    if (EqualIgnoringCase(key, current)) {
      const char* next = key + strlen(key) + 1;
      if (*next) return {next, next};
      break;
    }
  }
  // Reached when current is the last key or matches none; for an empty list, name is the empty
  // string at keys.
  return {first, ""};
}
