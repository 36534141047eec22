// The configuration dialog: the categories beside the module, the speed, the font and
// the colour, stored in the settings file for the saver to read.
#include "frame/screensaver.h"
#include "config/about.h"
#include "resources/resource.h"
#include "saver/category_file.h"
#include "saver/sequence.h"
#include "settings/settings.h"
#include "settings/speeds.h"
#include <commdlg.h>
#include <stdio.h>
#include <string.h>

// OK stores at most this many categories, the first ones in list order.
static const int MaxStoredCategories = 256;
static const DWORD FontChooserFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_FORCEFONTEXIST;

static const char MessageCaption[] = "Dictara Screen Saver";
static const char MissingFileFormat[] =
    "The file %s is not available!\nPlease make sure that the program is properly installed";
static const char NotSavedFormat[] =
    "The settings could not be saved in %s!\nPlease make sure that the file can be written";
// Either message with the longest path in place of its %s.
static const int MessageSize = sizeof MissingFileFormat + PathSize;

static void ShowError(HWND dialog, const char* format, const char* subject) {
  char text[MessageSize];
  snprintf(text, sizeof text, format, subject);
  MessageBoxA(dialog, text, MessageCaption, MB_ICONERROR);
}

// A category file is there and is not a directory; GetFileAttributesA rather than
// OpenFile, whose 128-character path limit would call a long path missing.
static bool IsCategoryFile(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

static void FillSpeedList(HWND dialog) {
  HWND speeds = GetDlgItem(dialog, IDC_SPEEDS);
  for (const char* name : SpeedNames) SendMessageA(speeds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  char rate[DialogRateSize];
  ReadRate("", rate, sizeof rate);
  SendMessageA(speeds, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(rate));
}

// Lists the category files beside the module. Returns false when the search finds nothing.
static bool FillCategoryList(HWND dialog) {
  char pattern[PathSize];
  // The search pattern is the category path of the name "*".
  if (!BuildModuleCategoryPath(pattern, "*")) return false;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  HWND categories = GetDlgItem(dialog, IDC_CATEGORIES);
  do {
    // Listed only when the saver can open the name as it stands: not cut, its path
    // within the limit and naming this very file, not a directory.
    char name[CategoryNameSize];
    char path[PathSize];
    if (CategoryNameFromPath(entry.cFileName, name) && BuildModuleCategoryPath(path, name) && IsCategoryFile(path))
      SendMessageA(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return true;
}

// Each stored key selects the first listed name it begins with, letter case ignored.
static void SelectStoredCategories(HWND dialog) {
  HWND categories = GetDlgItem(dialog, IDC_CATEGORIES);
  char keys[CategoryListSize];
  ReadSelectedCategories(keys);
  for (const char* key = keys; *key; key += strlen(key) + 1) {
    LRESULT index = SendMessageA(categories, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(key));
    if (index != LB_ERR) SendMessageA(categories, LB_SETSEL, TRUE, index);
  }
}

// FALSE leaves the focus to the platform, as when there is no category to choose.
static BOOL OnInitDialog(HWND dialog) {
  FillSpeedList(dialog);
  CheckDlgButton(dialog, IDC_START_AT_RANDOM, ReadStartAtRandom() ? BST_CHECKED : BST_UNCHECKED);
  if (!FillCategoryList(dialog)) return FALSE;
  SelectStoredCategories(dialog);
  return TRUE;
}

// The indices of the first selected categories, ascending, which is list order.
static int GetSelectedCategories(HWND dialog, int (&selected)[MaxStoredCategories]) {
  HWND categories = GetDlgItem(dialog, IDC_CATEGORIES);
  LRESULT count = SendMessageA(categories, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return 0;
  if (count > MaxStoredCategories) count = MaxStoredCategories;
  LRESULT fetched = SendMessageA(categories, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(selected));
  return fetched > 0 ? static_cast<int>(fetched) : 0;
}

static bool GetCategoryText(HWND categories, int index, char (&name)[CategoryNameSize]) {
  LRESULT length = SendMessageA(categories, LB_GETTEXTLEN, index, 0);
  if (length < 0 || length >= CategoryNameSize) return false;
  return SendMessageA(categories, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name)) != LB_ERR;
}

// With no current speed (a stored rate that matches none) the stored rate stays as it is.
static BOOL StoreSpeed(HWND dialog) {
  HWND speeds = GetDlgItem(dialog, IDC_SPEEDS);
  LRESULT index = SendMessageA(speeds, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return TRUE;
  char rate[DialogRateSize];
  LRESULT length = SendMessageA(speeds, CB_GETLBTEXTLEN, index, 0);
  if (length < 0 || length >= static_cast<LRESULT>(sizeof rate)) return TRUE;
  if (SendMessageA(speeds, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(rate)) == CB_ERR) return TRUE;
  return WriteRate(rate);
}

// Replaces the stored selection and makes the first one the current category, whose
// file OK then checks. A path that cannot be built stays empty, and the check then
// names an empty file.
static BOOL StoreCategories(HWND dialog, const int* selected, int count) {
  HWND categories = GetDlgItem(dialog, IDC_CATEGORIES);
  BOOL written = ClearSelectedCategories();
  EndSequence();
  for (int i = 0; i < count; ++i) {
    char name[CategoryNameSize];
    if (!GetCategoryText(categories, selected[i], name)) continue;
    if (i == 0) SetCurrentCategory(name);
    written &= AddSelectedCategory(name);
  }
  return written;
}

// The settings are written before the file check, so they stay written when the
// dialog stays open; a failed write keeps it open too, and says so.
static void OnOk(HWND dialog) {
  int selected[MaxStoredCategories];
  int count = GetSelectedCategories(dialog, selected);
  BOOL written = StoreSpeed(dialog);
  written &= WriteStartAtRandom(IsDlgButtonChecked(dialog, IDC_START_AT_RANDOM) == BST_CHECKED);
  written &= StoreCategories(dialog, selected, count);
  if (!written) {
    ShowError(dialog, NotSavedFormat, SettingsFileName);
    return;
  }
  if (count > 0 && !IsCategoryFile(CurrentDataPath)) {
    ShowError(dialog, MissingFileFormat, CurrentDataPath);
    return;
  }
  EndDialog(dialog, DialogResultOk);
}

// The font is stored at once, so it stays even when the dialog is then cancelled.
static void OnSelectFont(HWND dialog) {
  LOGFONTA font = {};
  CHOOSEFONTA chooser = {};
  COLORREF color = ReadFontSettings(&font);
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = dialog;
  chooser.lpLogFont = &font;
  chooser.Flags = FontChooserFlags;
  chooser.rgbColors = color;
  if (!ChooseFontA(&chooser)) return;
  if (!WriteFontSettings(&font, chooser.rgbColors)) ShowError(dialog, NotSavedFormat, SettingsFileName);
}

static void OnAbout(HWND dialog) {
  DialogBoxParamA(SaverInstance, MAKEINTRESOURCEA(IDD_ABOUT), dialog, AboutDialogProc, 0);
}

static void OnCommand(HWND dialog, WORD command) {
  switch (command) {
    case IDOK:            OnOk(dialog); break;
    case IDCANCEL:        EndDialog(dialog, IDCANCEL); break;
    case IDC_SELECT_FONT: OnSelectFont(dialog); break;
    case IDC_ABOUT:       OnAbout(dialog); break;
    default:              break;  // list and combo box notifications among them
  }
}

// The dialog needs no window class of its own.
extern "C" BOOL WINAPI RegisterDialogClasses(HINSTANCE) { return TRUE; }

extern "C" BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:    OnCommand(dialog, LOWORD(wParam)); return TRUE;
    default:            return FALSE;
  }
}
