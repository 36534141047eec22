#include "settings.h"
#include "utils/text.h"
#include <stdio.h>

static const char MiscSection[] = "Misc";
static const char SelectionSection[] = "Settings";
static const char FontSection[] = "Font";
static const int FontDefault = 10;
static const int ColorDefault = 0x00FF00;
static const char StartAtRandom[] = "Random";
// Room for "Random" and a character more, so that a longer value never reads as it.
static const DWORD StartAtSize = 16;

void ReadRate(const char* defaultRate, char* rate, DWORD size) {
  GetPrivateProfileStringA(MiscSection, "Rate", defaultRate, rate, size, SettingsFileName);
}

void ReadSelectedCategories(char (&keys)[CategoryListSize]) {
  // An empty list still ends in two zero bytes, whatever the platform leaves.
  keys[0] = keys[1] = '\0';
  GetPrivateProfileStringA(SelectionSection, nullptr, "", keys, CategoryListSize, SettingsFileName);
  // A list cut to the buffer may lack its closing empty name (Wine leaves the last byte as
  // it was), and a walk over it would run past the end.
  keys[CategoryListSize - 2] = keys[CategoryListSize - 1] = '\0';
}

static int ReadFontNumber(const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileIntA(FontSection, key, defaultValue, SettingsFileName));
}

COLORREF ReadFontSettings(LOGFONTA* font) {
  GetPrivateProfileStringA(FontSection, "FaceName", "Arial", font->lfFaceName, sizeof font->lfFaceName,
                           SettingsFileName);
  font->lfHeight = ReadFontNumber("Size", FontDefault);
  font->lfWeight = ReadFontNumber("Weight", FontDefault);
  font->lfItalic = static_cast<BYTE>(ReadFontNumber("Italic", FontDefault));
  font->lfUnderline = static_cast<BYTE>(ReadFontNumber("Underline", FontDefault));
  font->lfStrikeOut = static_cast<BYTE>(ReadFontNumber("Strikethru", FontDefault));
  return static_cast<COLORREF>(ReadFontNumber("Color", ColorDefault));
}

bool ReadStartAtRandom() {
  char startAt[StartAtSize];
  GetPrivateProfileStringA(MiscSection, "StartAt", "", startAt, sizeof startAt, SettingsFileName);
  return EqualIgnoringCase(startAt, StartAtRandom);
}

BOOL WriteRate(const char* rate) {
  return WritePrivateProfileStringA(MiscSection, "Rate", rate, SettingsFileName);
}

BOOL ClearSelectedCategories() {
  return WritePrivateProfileStringA(SelectionSection, nullptr, nullptr, SettingsFileName);
}

BOOL AddSelectedCategory(const char* name) {
  return WritePrivateProfileStringA(SelectionSection, name, "Yes", SettingsFileName);
}

static BOOL WriteFontNumber(const char* key, int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileStringA(FontSection, key, text, SettingsFileName);
}

BOOL WriteFontSettings(const LOGFONTA* font, COLORREF color) {
  // Every write is tried, in the file's order, even after one fails.
  BOOL written = WritePrivateProfileStringA(FontSection, "FaceName", font->lfFaceName, SettingsFileName);
  written &= WriteFontNumber("Size", font->lfHeight);
  written &= WriteFontNumber("Weight", font->lfWeight);
  written &= WriteFontNumber("Italic", font->lfItalic);
  written &= WriteFontNumber("Underline", font->lfUnderline);
  written &= WriteFontNumber("Strikethru", font->lfStrikeOut);
  written &= WriteFontNumber("Color", static_cast<int>(color));
  return written;
}

BOOL WriteStartAtRandom(bool random) {
  return WritePrivateProfileStringA(MiscSection, "StartAt", random ? StartAtRandom : nullptr, SettingsFileName);
}
