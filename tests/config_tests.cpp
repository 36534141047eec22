// The configuration dialog created from the module's own template, its procedure
// driven in this process through the controls' messages.
#include "config/about.h"
#include "frame/screensaver.h"
#include "resources/resource.h"
#include "saver/render.h"
#include "saver/sequence.h"
#include "settings/settings.h"
#include "settings/speeds.h"
#include "support.h"
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <functional>

namespace {

using Names = std::vector<std::string>;

// Writes count categories named prefix and a number of digits digits, the last first so
// that only the list's own sorting puts them in order; returns the names in list order.
Names WriteNumberedCategories(const ModuleFolder& folder, const char* prefix, int digits, int count) {
  Names names(static_cast<size_t>(count));
  for (int i = count - 1; i >= 0; --i) {
    char name[16];
    // Zero padding makes alphabetical order the same as numerical order: prefix "C", 3 digits and
    // 7 give "C007", which sorts before "C010", while "C7" would sort after "C10". digits must
    // therefore be enough for count - 1.
    snprintf(name, sizeof name, "%s%0*d", prefix, digits, i);
    folder.WriteCategory(name, "q\n");
    names[static_cast<size_t>(i)] = name;
  }
  return names;
}

// The test's part of a dialog run: called once the dialog is up; it ends the dialog.
using Script = std::function<void(HWND dialog)>;

// Both timers belong to the dialog window. The first repeats until the dialog is visible; the
// second is set when the script has returned.
const UINT_PTR StartTimer = 1;
const UINT_PTR LeftOpenTimer = 2;
// Also differs from -1, which DialogBoxParamA returns when it fails.
const INT_PTR LeftOpen = -2;  // the result when the script did not end the dialog

// ScriptedDialog reaches the script and hands back the WM_INITDIALOG result through these globals,
// so only one dialog run can be under way at a time.
Script RunningScript;
BOOL InitDialogResult;

// Stands between the dialog manager and the procedure under test. WM_TIMER is kept for the script;
// every other message goes on to ScreenSaverConfigureDialog with its result returned unchanged, so
// the dialog behaves as it does in use.
INT_PTR CALLBACK ScriptedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialogResult = ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
      // The dialog is shown once its loop first goes idle, before any timer comes.
      SetTimer(dialog, StartTimer, 10, nullptr);
      return InitDialogResult;
    case WM_TIMER:
      if (wParam == StartTimer && IsWindowVisible(dialog)) {
        // Stopped before the script runs: the script may open boxes whose own message loops would
        // deliver this timer again and start the script a second time.
        KillTimer(dialog, StartTimer);
        RunningScript(dialog);
        // A script stopped by a failed assertion must not leave the test waiting.
        SetTimer(dialog, LeftOpenTimer, 500, nullptr);
      } else if (wParam == LeftOpenTimer) {
        // Reached only when the dialog has outlived its script by about half a second. A dialog
        // that has already ended takes this timer down with its window.
        EndDialog(dialog, LeftOpen);
      }
      return TRUE;
    default:
      return ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
  }
}

struct DialogRun {
  INT_PTR result;
  BOOL initResult;  // what WM_INITDIALOG returned
};

// Returns only when the dialog has ended, by the script or by the time limit. The script is
// cleared afterwards because its captures usually refer to the caller's locals.
DialogRun RunDialog(const ModuleFolder& folder, Script script) {
  RunningScript = std::move(script);
  INT_PTR result = DialogBoxParamA(folder.Module(), MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr, ScriptedDialog, 0);
  RunningScript = nullptr;
  return {result, InitDialogResult};
}

// Answers the dialog boxes that open over the configuration dialog on this thread (a
// message box, the font chooser, the About box), one action per box in turn, from
// within the box's own message loop.
class Answerer {
 public:
  using Action = std::function<void(HWND box)>;
  // Make one just before the message that opens a box, since that call does not return until the
  // box has closed; the timer then fires inside the box's loop. dialog is the window the search
  // passes over.
  Answerer(HWND dialog, std::vector<Action> actions) : dialog_(dialog), actions_(std::move(actions)) {
    // The timer callback is given no context, so it finds the object through this static pointer;
    // only one Answerer may be in use at a time.
    Current = this;
    timer_ = SetTimer(nullptr, 0, 20, LookForBox);
  }
  ~Answerer() {
    KillTimer(nullptr, timer_);
    Current = nullptr;
  }
  // The destructor of a copy would stop the timer and clear Current while the other object still
  // needed them.
  Answerer(const Answerer&) = delete;
  Answerer& operator=(const Answerer&) = delete;
  // Counts the boxes whose action has been started, so a test can tell both that an expected box
  // came and that an unwanted one did not.
  size_t Answered() const { return answered_; }

 private:
  // Leaves the first visible dialog other than the configuration dialog in box_. Message boxes and
  // the font chooser share the class name "#32770" with dialogs made from templates, so one test
  // finds them all.
  static BOOL CALLBACK FindBox(HWND window, LPARAM context) {
    Answerer* self = reinterpret_cast<Answerer*>(context);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (window == self->dialog_ || !IsWindowVisible(window) || strcmp(name, "#32770") != 0) return TRUE;
    self->box_ = window;
    return FALSE;
  }
  static void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
    Answerer* self = Current;
    // Current may be null here because KillTimer does not take back a timer message that is
    // already queued. Once every action has been used, further boxes are left alone.
    if (!self || self->answered_ == self->actions_.size()) return;
    // Cleared before each search, so that a box found on an earlier tick is not taken for one that
    // is open now.
    self->box_ = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(self));
    if (!self->box_) return;
    // The count goes up before the action is called: should the action dispatch messages, a tick
    // inside it moves on to the next action and does not repeat this one.
    self->actions_[self->answered_++](self->box_);
  }
  static Answerer* Current;
  HWND dialog_;
  std::vector<Action> actions_;
  size_t answered_ = 0;
  HWND box_ = nullptr;
  UINT_PTR timer_ = 0;
};
Answerer* Answerer::Current;

// What a box showed: its owner, its caption and, for a message box, its text.
struct Seen {
  HWND owner = nullptr;
  std::string caption, text;
};

// The text of a message box is in a control with the id 0xFFFF, which is how it is read here.
Seen Look(HWND box) { return {GetWindow(box, GW_OWNER), TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))}; }

// Sends what a button sends its dialog when clicked: the id in the low word, the notification in
// the high word and the control's handle. As the message is sent and not posted, the command has
// been handled when this returns, and any modal box it opened has closed again.
void Press(HWND window, int id) {
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// The action keeps only the pointer, so the Seen must outlive the Answerer. It is filled before OK
// is pressed, while the box still has its texts.
Answerer::Action LookAndPressOk(Seen* seen) {
  return [seen](HWND box) {
    *seen = Look(box);
    Press(box, IDOK);
  };
}

HWND Categories(HWND dialog) { return GetDlgItem(dialog, IDC_CATEGORIES); }
HWND Speeds(HWND dialog) { return GetDlgItem(dialog, IDC_SPEEDS); }

Names ListItems(HWND list, bool selectedOnly = false) {
  Names names;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETSEL gives a positive value for a selected item, 0 for any other and a negative one on
    // error, so only a positive value counts.
    if (selectedOnly && SendMessageA(list, LB_GETSEL, i, 0) <= 0) continue;
    char name[CategoryNameSize] = "";
    // The length is asked for first because LB_GETTEXT takes no buffer size. It leaves out the
    // closing zero, hence the strict comparison; a name too long for the buffer is listed as "",
    // which makes the test's comparison fail.
    if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < CategoryNameSize)
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
    names.push_back(name);
  }
  return names;
}

Names SelectedItems(HWND list) { return ListItems(list, true); }

// The search starts before the first item (-1) and matches whole names, ignoring case. A failed
// assertion leaves only this helper, so the script that called it goes on.
void Select(HWND list, const std::string& name) {
  LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
  ASSERT_NE(index, LB_ERR) << name;
  // In a multiple-selection list this adds the item and leaves the others as they are.
  SendMessageA(list, LB_SETSEL, TRUE, index);
}

Names SpeedItems(HWND dialog) {
  Names names;
  LRESULT count = SendMessageA(Speeds(dialog), CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char name[DialogRateSize] = "";
    // CB_GETLBTEXT takes no buffer size either, so the same check on the length comes first; a
    // text that does not fit is listed as "".
    if (SendMessageA(Speeds(dialog), CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(DialogRateSize))
      SendMessageA(Speeds(dialog), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
    names.push_back(name);
  }
  return names;
}

// The current speed's text, "" when there is none.
std::string CurrentSpeed(HWND dialog) {
  // CB_ERR means that no entry is current, which is what a stored rate matching none of the names
  // leaves behind.
  LRESULT index = SendMessageA(Speeds(dialog), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? "" : SpeedItems(dialog)[index];
}

void ChooseSpeed(HWND dialog, const char* name) {
  LRESULT index = SendMessageA(Speeds(dialog), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
  ASSERT_NE(index, CB_ERR) << name;
  // Setting the entry by message raises no CBN_SELCHANGE, so the dialog learns of the choice only
  // by asking the list, as it does on OK.
  SendMessageA(Speeds(dialog), CB_SETCURSEL, index, 0);
}

// A file held open for reading without write sharing: no profile write gets past it.
// Under Wine a process running as root writes through the read-only attribute, so the
// attribute alone would not make the write fail.
class HeldOpen {
 public:
  // The file must exist already, since OPEN_EXISTING creates none. Reading stays possible while it
  // is held, so a test can still compare its contents.
  explicit HeldOpen(const std::string& path)
      : file_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(file_, INVALID_HANDLE_VALUE) << path;
  }
  ~HeldOpen() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  // A copy would close the same handle a second time.
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;

 private:
  HANDLE file_;
};

// Each byte becomes the wide character of the same value, which is right for ASCII and Latin-1.
// Going through unsigned char avoids sign extension: the byte 0xE9 becomes 0x00E9, not 0xFFE9.
std::wstring Widened(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return wide;
}

// A path past MAX_PATH is reached only through the wide calls with the "\\?\" prefix.
bool WriteLongPathFile(const std::string& path) {
  // With the prefix the path is taken literally, so it must be absolute and written with
  // backslashes. The file is left empty.
  HANDLE file = CreateFileW((L"\\\\?\\" + Widened(path)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Removing the file needs the prefix as well, since its path is too long for the ANSI call.
bool DeleteLongPathFile(const std::string& path) { return DeleteFileW((L"\\\\?\\" + Widened(path)).c_str()) != 0; }

const char MissingFileText[] = "The file %s is not available!\nPlease make sure that the program is properly installed";
const char NotSavedText[] =
    "The settings could not be saved in Dictara.INI!\nPlease make sure that the file can be written";
const char Caption[] = "Dictara Screen Saver";

// Replaces the two characters "%s" with the path, giving the exact text the message box must show.
std::string MissingFileMessage(const std::string& path) {
  std::string text = MissingFileText;
  return text.replace(text.find("%s"), 2, path);
}

class ConfigureDialog : public testing::Test {
 protected:
  // OK points CurrentDataPath at a file of this test's folder; the saver must not take it up.
  void TearDown() override { EndSequence(); }
  // Nothing is put between the directory and the name, so Directory() has to end in a separator.
  std::string CategoryPath(const std::string& name) const { return folder.Directory() + name + ".qdt"; }
  ModuleFolder folder;
};

// The dialog template as stored in the module, read field by field.
struct TemplateItem {
  int id;
  std::string kind, text;
  int x, y, cx, cy;
  DWORD style, exStyle;
  // Compares member by member, so one EXPECT_EQ covers every field of an item.
  bool operator==(const TemplateItem&) const = default;
};
// Styles are printed in hexadecimal to be read as flags; the stream goes back to decimal for
// whatever is written after the item.
std::ostream& operator<<(std::ostream& out, const TemplateItem& item) {
  return out << "id " << item.id << " " << item.kind << " '" << item.text << "' at " << item.x << "," << item.y
             << " size " << item.cx << "x" << item.cy << " style " << std::hex << item.style << " extended "
             << item.exStyle << std::dec;
}
// Positions and sizes stay in dialog units as stored, so they do not depend on the fonts or the
// resolution of the machine.
struct DialogTemplate {
  std::string caption, face;
  int points;
  int x, y, cx, cy;
  DWORD style, exStyle;
  std::vector<TemplateItem> items;
};

// A cursor over the template's bytes. The format is a plain sequence without offsets, so every
// field has to be read in its order, even one that is not used, to reach the next.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : at_(data), start_(data) {}
  // Copied byte by byte with memcpy, so the value need not lie at an aligned address.
  WORD Word() { WORD value; memcpy(&value, at_, 2); at_ += 2; return value; }
  DWORD Dword() { DWORD value; memcpy(&value, at_, 4); at_ += 4; return value; }
  // Coordinates are signed 16-bit values: 0xFFFF reads as -1, not 65535.
  int Short() { return static_cast<short>(Word()); }
  // Reads up to and past the closing zero. Only the low byte of each character is kept, which is
  // enough for ASCII texts.
  std::string Text() {
    std::string text;
    for (WORD c; (c = Word()) != 0;) text += static_cast<char>(c);
    return text;
  }
  // A class or a text: a string, or 0xFFFF and an ordinal (the predefined classes).
  // Class names are the platform's, in capitals as the resource compiler stores them.
  std::string TextOrOrdinal() {
    WORD first;
    // Looks at the first word without moving on, since it may already be the first character of a
    // string. An empty string, a lone zero word, goes to Text as well.
    memcpy(&first, at_, 2);
    if (first != 0xFFFF) return Text();
    Word();
    WORD ordinal = Word();
    // The six predefined classes are numbered in this order: 0x82 gives index 2, "STATIC".
    if (ordinal >= 0x80 && ordinal <= 0x85) {
      const char* classes[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
      return classes[ordinal - 0x80];
    }
    return "#" + std::to_string(ordinal);
  }
  // Counted from the start of the template: at offset 26 it moves on by 2, at 28 by none, where
  // the outer remainder turns 4 into 0.
  void AlignToDword() { at_ += (4 - (at_ - start_) % 4) % 4; }

 private:
  const BYTE* at_;
  const BYTE* start_;
};

// The extended template of a DIALOGEX resource in US English.
bool ReadDialogTemplate(HMODULE module, int id, DialogTemplate* dialog) {
  HRSRC resource = FindResourceExA(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(id),
                                   MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (!resource) return false;
  // The pointer leads into the loaded module itself, so there is nothing to release.
  TemplateReader reader(static_cast<const BYTE*>(LockResource(LoadResource(module, resource))));
  // An extended template begins with version 1 and the signature 0xFFFF; a plain one begins with
  // its style and is refused. The left operand is evaluated first, so the two words are read in
  // order.
  if (reader.Word() != 1 || reader.Word() != 0xFFFF) return false;
  reader.Dword();  // help id
  dialog->exStyle = reader.Dword();
  dialog->style = reader.Dword();
  int count = reader.Word();
  // The comma operator fixes the order of the four reads; as arguments of a single call they could
  // be evaluated in any order.
  dialog->x = reader.Short(), dialog->y = reader.Short(), dialog->cx = reader.Short(), dialog->cy = reader.Short();
  reader.TextOrOrdinal();  // menu
  reader.TextOrOrdinal();  // class
  dialog->caption = reader.Text();
  // The font fields from here to the face name are present only in a template with DS_SETFONT,
  // which the template test expects in the style.
  dialog->points = reader.Word();
  reader.Word();  // weight
  reader.Word();  // italic and character set
  dialog->face = reader.Text();
  for (int i = 0; i < count; ++i) {
    // Items start on a four-byte boundary, while the texts before them may end on any word.
    reader.AlignToDword();
    TemplateItem item;
    reader.Dword();  // help id
    item.exStyle = reader.Dword();
    item.style = reader.Dword();
    item.x = reader.Short(), item.y = reader.Short(), item.cx = reader.Short(), item.cy = reader.Short();
    // The extended format stores a 32-bit id, so the statics come back as -1 and not as 65535.
    item.id = static_cast<int>(reader.Dword());
    item.kind = reader.TextOrOrdinal();
    item.text = reader.TextOrOrdinal();
    WORD extra = reader.Word();
    // The creation data is counted in bytes and skipped two at a time.
    for (WORD b = 0; b < extra; b += 2) reader.Word();
    dialog->items.push_back(item);
  }
  return true;
}

// Checks the stored resource and not a live window, so the numbers are those of the template
// itself. The order of the expected items matters, since it is also the tab order.
TEST_F(ConfigureDialog, TemplateHoldsTheControlsInTabOrderAtTheirPlaces) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadDialogTemplate(folder.Module(), IDD_CONFIGURE, &dialog));
  EXPECT_EQ(dialog.caption, "Configure Dictara Screen Saver");
  EXPECT_EQ(dialog.face, "MS Sans Serif");
  EXPECT_EQ(dialog.points, 8);
  EXPECT_EQ(dialog.cx, 261);
  EXPECT_EQ(dialog.cy, 161);
  EXPECT_EQ(dialog.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
  EXPECT_EQ(dialog.exStyle, 0u);

  const DWORD shown = WS_CHILD | WS_VISIBLE;
  const std::string explanation =
      "Verbolux groups its quotations into the categories listed below. Select the categories you want to see; "
      "the Scroll Speed sets how quickly they follow one another.";
  const std::vector<TemplateItem> expected = {
    {IDOK, "BUTTON", "&OK", 163, 100, 86, 14, shown | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {IDCANCEL, "BUTTON", "&Cancel", 163, 117, 86, 14, shown | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {-1, "STATIC", "Scroll Speed:", 162, 36, 62, 8, shown | SS_LEFT | WS_GROUP, 0},
    {IDC_SPEEDS, "COMBOBOX", "", 163, 48, 86, 30, shown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0},
    {IDC_SELECT_FONT, "BUTTON", "Select Font ...", 163, 66, 86, 14, shown | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {-1, "STATIC", "Select All the categories you wish to include:", 11, 36, 143, 16, shown | SS_LEFT | WS_GROUP, 0},
    {IDC_CATEGORIES, "LISTBOX", "", 9, 56, 145, 76,
     shown | LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT | WS_BORDER |
         WS_VSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME},
    {IDC_ABOUT, "BUTTON", "About Verbolux...", 163, 83, 86, 14, shown | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {-1, "STATIC", explanation, 11, 3, 237, 25, shown | SS_LEFT | WS_GROUP, 0},
    {-1, "BUTTON", "", 3, 28, 156, 109, shown | BS_GROUPBOX, 0},
    {-1, "BUTTON", "", 158, 28, 97, 109, shown | BS_GROUPBOX, 0},
    {IDC_START_AT_RANDOM, "BUTTON", "&Start each time at a random quotation", 9, 142, 246, 10,
     shown | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
  };
  // An assertion, because the loop below indexes both lists with the same number.
  ASSERT_EQ(dialog.items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dialog.items[i], expected[i]) << "item " << i;
}

TEST_F(ConfigureDialog, OpensWithTheFiveSpeedsInOrderAndTabsThroughTheControlsInTemplateOrder) {
  folder.WriteCategory("Life", "x\n");
  SettingsFile settings(nullptr);
  DialogRun run = RunDialog(folder, [](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), "Configure Dictara Screen Saver");
    // Without a system menu the caption has no close box; the dialog is left through its buttons.
    EXPECT_EQ(GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU, 0);
    EXPECT_EQ(SpeedItems(dialog), Names(std::begin(SpeedNames), std::end(SpeedNames)));
    std::vector<int> order;
    HWND control = GetDlgItem(dialog, IDOK);
    // GetNextDlgTabItem skips the statics and group boxes and wraps at the end, so eight entries
    // for seven controls bring IDOK again as the last.
    for (int i = 0; i < 8; ++i, control = GetNextDlgTabItem(dialog, control, FALSE))
      order.push_back(GetDlgCtrlID(control));
    EXPECT_EQ(order, (std::vector<int>{IDOK, IDCANCEL, IDC_SPEEDS, IDC_SELECT_FONT, IDC_CATEGORIES, IDC_ABOUT,
                                       IDC_START_AT_RANDOM, IDOK}));
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
}

// "Misc.qdt" is a directory whose name fits the pattern, and "Notes.txt" a file whose name does
// not; neither may appear. Love is written before Life, so the order seen comes from the list.
TEST_F(ConfigureDialog, ListShowsTheCategoryFilesInAlphabeticalOrderButNoDirectory) {
  folder.WriteCategory("Love", "l\n");
  folder.WriteCategory("Life", "x\n");
  ASSERT_TRUE(CreateDirectoryA(CategoryPath("Misc").c_str(), nullptr));
  folder.WriteFile("Notes.txt", "not a category\n");
  SettingsFile settings(nullptr);
  DialogRun run = RunDialog(folder, [](HWND dialog) {
    EXPECT_EQ(ListItems(Categories(dialog)), (Names{"Life", "Love"}));
    EXPECT_EQ(SelectedItems(Categories(dialog)), Names{});
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
  EXPECT_TRUE(run.initResult);
}

TEST_F(ConfigureDialog, CategoryAtThePathLimitIsListedAndAcceptedOnePastItIsNotListed) {
  // PathSize counts the closing zero, and 4 is the length of ".qdt". If PathSize is 260 and the
  // directory takes 20 characters, the name may have 235.
  size_t room = PathSize - 1 - folder.Directory().size() - 4;  // the longest name whose path fits
  std::string longest(room, 'n'), tooLong(room + 1, 'm');
  folder.WriteCategory(longest, "long\n");
  ASSERT_TRUE(WriteLongPathFile(CategoryPath(tooLong)));
  SettingsFile settings(nullptr);
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    EXPECT_EQ(ListItems(Categories(dialog)), Names{longest});
    Select(Categories(dialog), longest);
    // A path past OpenFile's 128 characters is there all the same: no message.
    Seen seen;
    // Stands by to close a message box that should not come; left open, it would block the script
    // inside Press.
    Answerer answerer(dialog, {LookAndPressOk(&seen)});
    Press(dialog, IDOK);
    EXPECT_EQ(answerer.Answered(), 0u) << seen.text;
  });
  EXPECT_EQ(run.result, DialogResultOk);
  EXPECT_EQ(settings.Section("Settings"), Names{longest + "=Yes"});
  EXPECT_TRUE(DeleteLongPathFile(CategoryPath(tooLong)));
}

// "li" is a prefix of "Life" when case is ignored, and "Gone" fits no listed name. OK rewrites the
// section from the list, so the full name replaces the short key and the unmatched key disappears.
TEST_F(ConfigureDialog, StoredKeySelectsTheFirstNameItBeginsWithAndOkStoresThatName) {
  folder.WriteCategory("Love", "l\n");
  folder.WriteCategory("Life", "x\n");
  SettingsFile settings("[Settings]\r\nli=Yes\r\nGone=Yes\r\n");
  DialogRun run = RunDialog(folder, [](HWND dialog) {
    EXPECT_EQ(SelectedItems(Categories(dialog)), Names{"Life"});
    Press(dialog, IDOK);
  });
  EXPECT_EQ(run.result, DialogResultOk);
  EXPECT_EQ(settings.Section("Settings"), Names{"Life=Yes"});
}

// Life comes first in the list although Love was selected first. The file of Love is deleted
// before OK, and as no box opens, only the first selected name in list order is checked.
TEST_F(ConfigureDialog, OkStoresTheSelectionInListOrderAndChecksOnlyTheFileOfTheFirst) {
  folder.WriteCategory("Love", "l\n");
  folder.WriteCategory("Life", "x\n");
  folder.WriteCategory("Misc", "m\n");
  SettingsFile settings("[Settings]\r\nMisc=Yes\r\n");
  size_t boxes = 0;
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    // The index -1 stands for all items, so this clears the selection of Misc that came from the
    // settings.
    SendMessageA(Categories(dialog), LB_SETSEL, FALSE, -1);
    Select(Categories(dialog), "Love");
    Select(Categories(dialog), "Life");
    DeleteFileA(CategoryPath("Love").c_str());
    Answerer answerer(dialog, {[](HWND box) { Press(box, IDOK); }});
    Press(dialog, IDOK);
    boxes = answerer.Answered();
  });
  EXPECT_EQ(run.result, DialogResultOk);
  EXPECT_EQ(boxes, 0u);
  EXPECT_EQ(settings.Section("Settings"), (Names{"Life=Yes", "Love=Yes"}));
  EXPECT_EQ(std::string(CurrentDataPath), CategoryPath("Life"));
}

// Of C000 to C299 the names up to C255 are stored. The other 44 are dropped without a message, and
// OK closes the dialog as usual.
TEST_F(ConfigureDialog, OnlyTheFirst256SelectedCategoriesInListOrderAreStored) {
  Names names = WriteNumberedCategories(folder, "C", 3, 300);
  Names stored;
  for (int i = 0; i < 256; ++i) stored.push_back(names[i] + "=Yes");
  SettingsFile settings(nullptr);
  DialogRun run = RunDialog(folder, [](HWND dialog) {
    SendMessageA(Categories(dialog), LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageA(Categories(dialog), LB_GETSELCOUNT, 0, 0), 300);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(run.result, DialogResultOk);
  EXPECT_EQ(settings.Section("Settings"), stored);
}

// Changes both the selection and the speed before cancelling, then compares the file's whole
// contents, so that even a reordered or reformatted file would fail.
TEST_F(ConfigureDialog, CancelEndsWithTwoAndWritesNothing) {
  folder.WriteCategory("Love", "l\n");
  folder.WriteCategory("Life", "x\n");
  const char contents[] = "[Misc]\r\nRate=Slow\r\n[Settings]\r\nLove=Yes\r\n";
  SettingsFile settings(contents);
  DialogRun run = RunDialog(folder, [](HWND dialog) {
    Select(Categories(dialog), "Life");
    ChooseSpeed(dialog, "Fast");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
  EXPECT_EQ(settings.Read(), contents);
}

// Each row is a dialog run of its own with its own settings. A rate is matched by prefix with case
// ignored and stored back under the full name; without a match OK leaves the key as it was, or
// absent.
TEST_F(ConfigureDialog, SpeedListShowsTheStoredRateAndOkStoresTheSpeedShown) {
  struct Case { const char* stored; const char* shown; const char* written; };  // nullptr: no "Rate"
  const Case cases[] = {
    {"Slow", "Slow", "Slow"},
    {"very slow", "Very Slow", "Very Slow"},
    {"Very", "Very Fast", "Very Fast"},  // a prefix search from the top
    {"f", "Fast", "Fast"},
    {"Quick", "", "Quick"},              // no current speed: the stored rate stays
    {nullptr, "", nullptr},
  };
  folder.WriteCategory("Life", "x\n");
  for (const Case& c : cases) {
    std::string contents = c.stored ? std::string("[Misc]\r\nRate=") + c.stored + "\r\n" : "";
    SettingsFile settings(contents.c_str());
    DialogRun run = RunDialog(folder, [&](HWND dialog) {
      EXPECT_EQ(CurrentSpeed(dialog), c.shown) << contents;
      Press(dialog, IDOK);
    });
    EXPECT_EQ(run.result, DialogResultOk);
    EXPECT_EQ(settings.Section("Misc"), c.written ? Names{std::string("Rate=") + c.written} : Names{}) << contents;
  }
}

// Each row gives the stored value, the box's first state, whether it is clicked, the button
// pressed and the value expected afterwards. A clear box on OK removes the key, even one that held
// some other value such as "First".
TEST_F(ConfigureDialog, RandomStartBoxShowsTheStoredChoiceOkStoresItAndCancelWritesNothing) {
  struct Case { const char* stored; bool shown; bool click; int button; const char* written; };  // nullptr: no key
  const Case cases[] = {
    {nullptr, false, true, IDOK, "Random"},
    {"Random", true, false, IDOK, "Random"},
    {"rANDOM", true, true, IDOK, nullptr},
    {"First", false, false, IDOK, nullptr},   // no other start is stored
    {"Randomly", false, true, IDOK, "Random"},
    {"Random", true, true, IDCANCEL, "Random"},
    {nullptr, false, true, IDCANCEL, nullptr},
  };
  folder.WriteCategory("Life", "x\n");
  for (const Case& c : cases) {
    std::string contents = "[Misc]\r\nRate=Slow\r\n";
    if (c.stored) contents += std::string("StartAt=") + c.stored + "\r\n";
    contents += "[Settings]\r\nLife=Yes\r\n";
    SettingsFile settings(contents.c_str());
    DialogRun run = RunDialog(folder, [&](HWND dialog) {
      HWND box = GetDlgItem(dialog, IDC_START_AT_RANDOM);
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_START_AT_RANDOM), c.shown ? BST_CHECKED : BST_UNCHECKED) << contents;
      if (c.click) SendMessageA(box, BM_CLICK, 0, 0);  // as a click of the mouse: the box ticks or clears itself
      // The inequality is an exclusive or: a box that was ticked or clicked, but not both, ends up
      // ticked.
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_START_AT_RANDOM), c.shown != c.click ? BST_CHECKED : BST_UNCHECKED);
      Press(dialog, c.button);
    });
    EXPECT_EQ(run.result, c.button == IDOK ? DialogResultOk : IDCANCEL) << contents;
    if (c.button == IDCANCEL) {
      EXPECT_EQ(settings.Read(), contents);
      continue;
    }
    Names misc = {"Rate=Slow"};
    if (c.written) misc.push_back(std::string("StartAt=") + c.written);
    EXPECT_EQ(settings.Section("Misc"), misc) << contents;
    EXPECT_EQ(settings.Section("Settings"), Names{"Life=Yes"}) << contents;
  }
}

TEST_F(ConfigureDialog, OkWithNothingSelectedStoresTheEmptySelectionAndCloses) {
  folder.WriteCategory("Life", "x\n");
  SettingsFile settings("[Misc]\r\nRate=Slow\r\n[Settings]\r\nLove=Yes\r\n");
  size_t boxes = 0;
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    // Love is stored but has no file here, so it is not listed and nothing is selected.
    EXPECT_EQ(SelectedItems(Categories(dialog)), Names{});
    Answerer answerer(dialog, {[](HWND box) { Press(box, IDOK); }});
    Press(dialog, IDOK);
    boxes = answerer.Answered();
  });
  EXPECT_EQ(run.result, DialogResultOk);
  EXPECT_EQ(boxes, 0u);
  // The heading goes along with its keys, because clearing passes a null key name, which deletes
  // the whole section.
  EXPECT_EQ(settings.Read().find("[Settings]"), std::string::npos) << settings.Read();
  EXPECT_EQ(settings.Section("Misc"), Names{"Rate=Slow"});
}

// Done once with a short name and once with the longest whose path fits, so the message must hold
// a path up to the limit. The settings are written before the file is looked for, so the selection
// is stored even though OK does not close the dialog.
TEST_F(ConfigureDialog, FirstSelectedFileGoneIsReportedOverTheDialogWhichStaysOpenWithTheSettingsWritten) {
  size_t room = PathSize - 1 - folder.Directory().size() - 4;
  for (const std::string& name : {std::string("Life"), std::string(room, 'n')}) {
    folder.WriteCategory(name, "x\n");
    folder.WriteCategory("Zeta", "z\n");
    SettingsFile settings(nullptr);
    Seen seen;
    DialogRun run = RunDialog(folder, [&](HWND dialog) {
      Select(Categories(dialog), name);
      Select(Categories(dialog), "Zeta");
      // Deleted only now, after the list has been filled, so that a name can be selected whose
      // file is gone.
      ASSERT_TRUE(DeleteFileA(CategoryPath(name).c_str()));
      Answerer answerer(dialog, {LookAndPressOk(&seen)});
      Press(dialog, IDOK);
      EXPECT_EQ(answerer.Answered(), 1u);
      EXPECT_EQ(seen.owner, dialog);
      EXPECT_TRUE(IsWindowVisible(dialog));
      EXPECT_EQ(settings.Section("Settings"), (Names{name + "=Yes", "Zeta=Yes"}));
      // OK has left the dialog open, so the script still has to end it.
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(seen.caption, Caption);
    EXPECT_EQ(seen.text, MissingFileMessage(CategoryPath(name)));
    EXPECT_EQ(settings.Section("Settings"), (Names{name + "=Yes", "Zeta=Yes"}));
  }
}

TEST_F(ConfigureDialog, WithoutCategoryFilesTheListIsEmptyAndTheFocusIsLeftToThePlatform) {
  SettingsFile settings("[Misc]\r\nRate=Fast\r\n[Settings]\r\nLife=Yes\r\n");
  DialogRun run = RunDialog(folder, [](HWND dialog) {
    EXPECT_EQ(ListItems(Categories(dialog)), Names{});
    EXPECT_EQ(CurrentSpeed(dialog), "Fast");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
  // With no category listed WM_INITDIALOG returns FALSE, and the dialog manager then sets no
  // default focus; with categories present, as in the list test above, it returns TRUE.
  EXPECT_FALSE(run.initResult);
}

// Q0000 to Q4999 are created last first, so the comparison covers both the completeness of a long
// list and its sorting.
TEST_F(ConfigureDialog, FiveThousandCategoryFilesAreAllListedInOrder) {
  Names names = WriteNumberedCategories(folder, "Q", 4, 5000);
  SettingsFile settings(nullptr);
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    EXPECT_EQ(ListItems(Categories(dialog)), names);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(ConfigureDialog, AboutButtonOpensTheAboutBoxOverTheDialog) {
  SettingsFile settings(nullptr);
  Seen seen;
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    Answerer answerer(dialog, {LookAndPressOk(&seen)});
    // Returns only when the About box has been closed, so the checks after it look at the
    // configuration dialog alone.
    Press(dialog, IDC_ABOUT);
    EXPECT_EQ(answerer.Answered(), 1u);
    EXPECT_EQ(seen.owner, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
  EXPECT_EQ(seen.caption, "About Dictara");
}

// The starting point of the font tests. Strike-out is on, underline is off and the colour 255 is
// red, the lowest byte of a COLORREF; ChooseBlueUnderlined turns all three around.
const char FontSettings[] =
    "[Misc]\r\nRate=Slow\r\n[Settings]\r\nA=Yes\r\n"
    "[Font]\r\nFaceName=DejaVu Serif\r\nSize=-27\r\nWeight=700\r\nItalic=0\r\nUnderline=0\r\nStrikethru=1\r\n"
    "Color=255\r\n";
// Blue is the third byte of a COLORREF, so this is 0xFF0000, which the settings file holds as
// 16711680.
const COLORREF Blue = RGB(0, 0, 255);

// What the font chooser showed when it opened and what it was left holding.
struct FontChoice {
  LOGFONTA opened = {}, chosen = {};
  COLORREF openedColor = 0;
};

// CheckDlgButton changes the box without telling the dialog; the click sent after it is what makes
// the chooser take the new state into its font.
void SetEffect(HWND chooser, int box, bool on) {
  CheckDlgButton(chooser, box, on ? BST_CHECKED : BST_UNCHECKED);
  Press(chooser, box);
}

// In the font chooser: underline on, strike-out off and the colour blue, read back
// from the chooser itself, then the chooser's own button.
Answerer::Action ChooseBlueUnderlined(FontChoice* choice, int button) {
  return [choice, button](HWND chooser) {
    // The ids come from dlgs.h: cmb4 is the colour list, chx1 strike-out and chx2 underline.
    HWND colors = GetDlgItem(chooser, cmb4);
    SendMessageA(chooser, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&choice->opened));
    // Each entry of the colour list holds its COLORREF as item data, so colours are compared by
    // value and not by their translated names.
    choice->openedColor =
        static_cast<COLORREF>(SendMessageA(colors, CB_GETITEMDATA, SendMessageA(colors, CB_GETCURSEL, 0, 0), 0));
    SetEffect(chooser, chx2, true);
    SetEffect(chooser, chx1, false);
    LRESULT count = SendMessageA(colors, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
      if (static_cast<COLORREF>(SendMessageA(colors, CB_GETITEMDATA, i, 0)) == Blue) SendMessageA(colors, CB_SETCURSEL, i, 0);
    // CB_SETCURSEL raises no notification, so it is sent by hand for the chooser to take up the
    // new colour.
    SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE), reinterpret_cast<LPARAM>(colors));
    // Read back before the button is pressed, since that ends the chooser and its controls go with
    // it.
    SendMessageA(chooser, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&choice->chosen));
    Press(chooser, button);
  };
}

// Follows a font the whole way: from the stored settings into the chooser, from the chooser back
// into the file, and from there into the picture of a saver window made afterwards.
TEST_F(ConfigureDialog, FontChosenIsStoredAtOnceKeptOnCancelAndDrawnByTheSaverStartedAfterwards) {
  folder.WriteCategory("A", "Blue words|Someone\r\n");
  SettingsFile settings(FontSettings);
  FontChoice choice;
  Seen chooser;
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    Answerer answerer(dialog, {[&](HWND box) {
      chooser = Look(box);
      ChooseBlueUnderlined(&choice, IDOK)(box);
    }});
    Press(dialog, IDC_SELECT_FONT);
    EXPECT_EQ(answerer.Answered(), 1u);
    EXPECT_EQ(chooser.owner, dialog);
    // FaceName, the five numbers and Color make seven keys. They are counted before Cancel, which
    // must neither delay nor undo the write.
    EXPECT_EQ(settings.Section("Font").size(), 7u);  // written before the dialog ends
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);

  // The chooser opened on the stored font and colour.
  EXPECT_STREQ(choice.opened.lfFaceName, "DejaVu Serif");
  EXPECT_EQ(choice.opened.lfHeight, -27);
  EXPECT_EQ(choice.opened.lfWeight, 700);
  EXPECT_EQ(choice.opened.lfStrikeOut, 1);
  EXPECT_EQ(choice.opened.lfUnderline, 0);
  EXPECT_EQ(choice.openedColor, 255u);
  // What it returned is stored, key by key in the file's order, and Cancel kept it.
  const LOGFONTA& font = choice.chosen;
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfStrikeOut, 0);
  EXPECT_EQ(settings.Section("Font"),
            (Names{std::string("FaceName=") + font.lfFaceName, "Size=" + std::to_string(font.lfHeight),
                   "Weight=" + std::to_string(font.lfWeight), "Italic=" + std::to_string(font.lfItalic),
                   "Underline=1", "Strikethru=0", "Color=" + std::to_string(Blue)}));
  EXPECT_EQ(settings.Section("Misc"), Names{"Rate=Slow"});
  EXPECT_EQ(settings.Section("Settings"), Names{"A=Yes"});

  // The saver started now draws its line in blue and its darker shades only.
  ReleaseFonts();
  HWND parent = CreatePlainWindow(0, 0, 640, 480);
  HWND saver = CreateSaverWindow(folder.Module(), parent);
  ASSERT_NE(saver, nullptr);
  // The window may still be dark when it is created, so the picture to examine is taken only after
  // some pixel has been lit.
  EXPECT_TRUE(PumpUntil([&] { return LitPixelCount(CaptureWindow(saver)) > 0; }));
  Picture frame = CaptureWindow(saver);
  // Counts pixels with anything set outside the lowest byte, which here holds blue: 0x0000FF and
  // darker shades pass, while 0xFF0000 is counted. This order is the reverse of a COLORREF's.
  int other = 0;
  for (uint32_t pixel : frame.pixels)
    if (pixel & 0xFFFF00) ++other;
  EXPECT_EQ(other, 0);
  DestroyWindow(parent);
  PumpMessages();
  TakeQuitMessage();
}

// Makes the same changes inside the chooser as the test above but leaves by its Cancel button, so
// the file must stay as it was, byte for byte.
TEST_F(ConfigureDialog, CancelledFontChooserWritesNothing) {
  SettingsFile settings(FontSettings);
  FontChoice choice;
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    Answerer answerer(dialog, {ChooseBlueUnderlined(&choice, IDCANCEL)});
    Press(dialog, IDC_SELECT_FONT);
    EXPECT_EQ(answerer.Answered(), 1u);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.result, IDCANCEL);
  EXPECT_EQ(settings.Read(), FontSettings);
}

// The write fails twice while the file is held, first after the font chooser and then on OK, and
// each failure must show its own message over the dialog. Releasing the file then lets the same
// dialog finish normally.
TEST_F(ConfigureDialog, SettingsThatCannotBeWrittenAreReportedOverTheDialogWhichStaysOpen) {
  folder.WriteCategory("Life", "x\n");
  SettingsFile settings(FontSettings);
  Seen afterFont, afterOk;
  DialogRun run = RunDialog(folder, [&](HWND dialog) {
    FontChoice choice;
    // Declared outside the blocks below, so the file stays held from the chooser's action until it
    // is released on purpose.
    std::unique_ptr<HeldOpen> held;
    {
      // The file is taken once the chooser has read it.
      Answerer answerer(dialog, {[&](HWND chooser) {
                                   held = std::make_unique<HeldOpen>(SettingsFile::Path());
                                   ChooseBlueUnderlined(&choice, IDOK)(chooser);
                                 },
                                 LookAndPressOk(&afterFont)});
      Press(dialog, IDC_SELECT_FONT);
      // Both boxes open within the one Press: the chooser first and, when it has closed, the
      // message about the failed write.
      EXPECT_EQ(answerer.Answered(), 2u);
    }
    EXPECT_EQ(afterFont.owner, dialog);
    Select(Categories(dialog), "Life");
    ChooseSpeed(dialog, "Fast");
    {
      // Each Answerer has a block of its own because its destructor clears Current; one that was
      // still alive when the next was made would later cut that one off.
      Answerer answerer(dialog, {LookAndPressOk(&afterOk)});
      Press(dialog, IDOK);
      EXPECT_EQ(answerer.Answered(), 1u);
    }
    EXPECT_EQ(afterOk.owner, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Compares the whole file while it is still held, so neither failed attempt may have changed
    // anything.
    EXPECT_EQ(settings.Read(), FontSettings);
    // Once the file can be written again, OK stores the choices and closes.
    held.reset();
    // Needs no Answerer, since an OK that succeeds opens no box.
    Press(dialog, IDOK);
  });
  EXPECT_EQ(run.result, DialogResultOk);
  for (const Seen& seen : {afterFont, afterOk}) {
    EXPECT_EQ(seen.caption, Caption);
    EXPECT_EQ(seen.text, NotSavedText);
  }
  EXPECT_EQ(settings.Section("Misc"), Names{"Rate=Fast"});
  EXPECT_EQ(settings.Section("Settings"), Names{"Life=Yes"});
}

}  // namespace
