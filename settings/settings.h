// The settings file "Dictara.INI" in the Windows directory, reached only through the
// profile calls. Each operation opens nothing and keeps nothing.
#pragma once
#include <windows.h>

// No directory: the platform keeps the file in the Windows directory.
const char SettingsFileName[] = "Dictara.INI";

const DWORD SaverRateSize = 64;
const DWORD DialogRateSize = 128;
const DWORD CategoryListSize = 8192;

// Reads "Rate" of [Misc]; the saver's default is "Medium", the dialog's "".
void ReadRate(const char* defaultRate, char* rate, DWORD size);
// Fills keys with every key name of [Settings], each ended by a zero byte and the
// list by an empty name; a longer list is cut to the buffer, and still ends in it.
void ReadSelectedCategories(char (&keys)[CategoryListSize]);
// Fills the face, height, weight and effects of font and returns the text colour.
// Other members keep what the caller set.
COLORREF ReadFontSettings(LOGFONTA* font);
// Whether "StartAt" of [Misc] is "Random", letter case ignored: each run then begins
// at a random line of a random selected category.
bool ReadStartAtRandom();

// The writes return FALSE when the file could not be written.
BOOL WriteRate(const char* rate);
BOOL ClearSelectedCategories();
BOOL AddSelectedCategory(const char* name);
BOOL WriteFontSettings(const LOGFONTA* font, COLORREF color);
// Stores "StartAt=Random", or removes the key, so that any other start is the usual one.
BOOL WriteStartAtRandom(bool random);
