// The real Verbolux.SCR started as a process of its own, stepped and watched from here.
#include "config/about.h"
#include "resources/resource.h"
#include "saver_process.h"
#include "support.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// Rate=Very Slow matters to the tests that step the saver: a tick of its own timer between
// SendTicks and the comparison would put the screen one frame ahead of the expected one. All three
// categories are selected, so a test that writes only Alpha's file can check the first line but
// must not step beyond it.
const char Settings[] =
    "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nAlpha=Yes\r\nBeta=Yes\r\nGamma=Yes\r\n"
    "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n";

// The saver shows the first frame at once and each further one after a tick; window
// receives its window.
::testing::AssertionResult ShowsFramesInTurn(const SaverProcess& saver, const std::vector<Picture>& frames,
                                             HWND* window) {
  // Failures are returned rather than asserted here, so that the caller's ASSERT_TRUE ends the
  // test itself.
  if (!saver.Started()) return ::testing::AssertionFailure() << "the saver did not start";
  // The window is stored before it is checked, so the caller's variable is overwritten, with null,
  // even when the wait fails.
  if (!(*window = saver.WaitForWindow()))
    return ::testing::AssertionFailure() << "the saver has no window";
  ::testing::AssertionResult shown = ScreenShows(frames[0], "the first frame");
  // frames must hold at least the first frame, which is read without a check. The loop ends at the
  // first frame that does not appear, since later ones would be compared out of step. Eight frames
  // take seven ticks.
  for (size_t step = 1; shown && step < frames.size(); ++step) {
    if (!SendTicks(*window, 1)) return ::testing::AssertionFailure() << "tick " << step << " was not answered";
    shown = ScreenShows(frames[step], "step " + std::to_string(step));
  }
  return shown;
}

::testing::AssertionResult ShowsInTurn(const SaverProcess& saver, const std::vector<std::string>& lines,
                                       HWND* window) {
  // The reference frames are drawn in this process from the settings in force now, so the caller's
  // SettingsFile has to exist before this call.
  return ShowsFramesInTurn(saver, ReferenceFrames(lines), window);
}

TEST(SaverProcess, ShowsEveryCategoryInTurnAndClosesOnAKey) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\nAlpha two|Second\r\n");
  folder.WriteCategory("Beta", "Beta only|Third\r\n");
  folder.WriteCategory("Gamma", "Gamma only|Fourth\r\n");
  SettingsFile settings(Settings);
  // The first category begins without its title; titles stand only between categories. The empty
  // text is the black interval after the last line, and the repeated first line proves that the
  // round starts again.
  std::vector<std::string> expected = {"Alpha one|First", "Alpha two|Second", "Beta", "Beta only|Third", "Gamma",
                                       "Gamma only|Fourth", "", "Alpha one|First"};
  SaverProcess saver(folder.ModulePath(), "/s");
  HWND window = nullptr;
  ASSERT_TRUE(ShowsInTurn(saver, expected, &window));

  // A second saver leaves the first in charge.
  SaverProcess second(folder.ModulePath(), "/s");
  // The second saver has to end by itself with 0; a timeout would give -1 and fail here.
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_EQ(saver.TopLevelWindow(), window);

  // The key is posted, not sent, so this thread does not wait on a window that is about to go;
  // ExitCode then does the waiting.
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

TEST(SaverProcess, CategoriesInUtf8WithOrWithoutTheMarkAndInWindows1252ShowAsWritten) {
  ModuleFolder folder;
  folder.WriteCategory("Plain", "Caf\xC3\xA9 society \xE2\x80\x94 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D|Zo\xC3\xAB\r\n"
                                "Plain ASCII|Anyone\r\n");
  // The file begins with the three bytes of the UTF-8 mark, which must not be drawn: the expected
  // line starts with its first letter. The omega has no place in Windows-1252, so it comes out
  // right only if the line is decoded as UTF-8.
  folder.WriteCategory("Marked", "\xEF\xBB\xBFS\xC3\xB8ren\xE2\x80\x99s \xCE\xA9|Kierkegaard\r\n");
  // These bytes cannot be UTF-8: \xE9 would need continuation bytes but is followed by "j", and
  // \x92 is a continuation byte without a lead. They must therefore be read in the code page. The
  // literal is split after \x93 because the "e" of "encore" would otherwise be taken as another
  // hex digit.
  folder.WriteCategory("Western", "D\xE9j\xE0 vu \x97 \x93" "encore\x94|Yogi\r\nIt\x92s \xC0 la carte|Ren\xE9\r\n");
  // 253 bytes of words, then a dash whose second byte would be the piece's last: 300 bytes in all.
  std::string words;
  while (words.size() < 253) words += "word ";
  // The loop stops at 255 bytes, 51 times "word ", and the cut to 253 leaves "wor" at the end, so
  // the piece does not end in a blank.
  words.resize(253);
  std::string rest = " and on|Long\r\n";
  // 300 less 253 for the words, 3 for the dash and 12 for the rest without its line end leaves 32
  // letters. The dash takes bytes 254 to 256, so a piece of 255 bytes would split it; the expected
  // frames have it whole at the start of the next piece.
  std::string tail(300 - 253 - 3 - (rest.size() - 2), 'z');
  folder.WriteCategory("Long", words + "\xE2\x80\x94" + tail + rest);
  // A title is a name in the code page, even when its bytes would make UTF-8 ("Caf\xC3\xA9").
  folder.WriteCategory("Caf\xC3\xA9", "Last\r\n");
  SettingsFile settings(
      "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nPlain=Yes\r\nMarked=Yes\r\nWestern=Yes\r\nLong=Yes\r\n"
      "Caf\xC3\xA9=Yes\r\n"
      "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n");
  // Widening byte by byte is right only because words and tail are plain ASCII.
  std::wstring wideWords(words.begin(), words.end());
  std::wstring wideTail(tail.begin(), tail.end());
  std::vector<std::wstring> expected = {
    L"Caf\u00E9 society \u2014 \u201Cna\u00EFve\u201D|Zo\u00EB", L"Plain ASCII|Anyone",
    L"Marked", L"S\u00F8ren\u2019s \u03A9|Kierkegaard",
    L"Western", L"D\u00E9j\u00E0 vu \u2014 \u201Cencore\u201D|Yogi", L"It\u2019s \u00C0 la carte|Ren\u00E9",
    L"Long", wideWords, L"\u2014" + wideTail + L" and on|Long",
    L"Caf\u00C3\u00A9", L"Last", L"", L"Caf\u00E9 society \u2014 \u201Cna\u00EFve\u201D|Zo\u00EB",
  };
  SaverProcess saver(folder.ModulePath(), "/s");
  HWND window = nullptr;
  ASSERT_TRUE(ShowsFramesInTurn(saver, WideReferenceFrames(expected), &window));
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

// What a run shows from the first line of the first category on, once round the
// selection: lines, and between categories titles, which no run begins with.
struct Round {
  std::vector<std::string> shown;
  // Entries of shown that are not accepted as a start. The black interval, an empty text, belongs
  // here too where the round has one, or a screen that is still black could pass for a first
  // frame.
  std::set<std::string> titles;
  bool cycles;  // whether it comes round to the first line again
};

// Starts the saver starts times; each start must begin at a whole line of the round and
// show the next steps of the round in order. Returns the lines the starts began with.
std::vector<std::string> StartRepeatedly(const ModuleFolder& folder, const Round& round, int starts) {
  // Drawn once for all starts; frames[i] is the picture of round.shown[i], and the index is used
  // for both below.
  std::vector<Picture> frames = ReferenceFrames(round.shown);
  std::vector<std::string> first;
  for (int start = 0; start < starts; ++start) {
    SaverProcess saver(folder.ModulePath(), "/s");
    EXPECT_TRUE(saver.Started());
    HWND window = saver.WaitForWindow();
    EXPECT_NE(window, nullptr) << "start " << start;
    // ASSERT macros need a function returning void, so failures here are recorded with EXPECT and
    // the loop is left by hand.
    if (!window) break;
    // frames.size() stands for "not found". The lambda changes index by reference: a match leaves
    // it at the frame, and a scan without one runs it back up to frames.size().
    size_t index = frames.size();
    PumpUntil([&] {
      Picture shown = CaptureScreen();
      // The first equal picture wins, so the lines of a round must all look different, or the
      // steps after a start would be checked from the wrong place.
      for (index = 0; index < frames.size(); ++index)
        if (!round.titles.count(round.shown[index]) && shown == frames[index]) return true;
      return false;
    });
    EXPECT_LT(index, frames.size()) << "start " << start << " shows no whole line of the selection";
    if (index == frames.size()) break;
    first.push_back(round.shown[index]);
    // A round that cycles is followed for three steps, wrapping at its end: from index 6 of 8 come
    // 7, 0 and 1. One that does not cycle is followed only to its last entry: from index 2 of 4
    // that is a single step.
    for (size_t step = 1; step <= 3 && (round.cycles || index + step < frames.size()); ++step) {
      size_t next = (index + step) % frames.size();
      EXPECT_TRUE(SendTicks(window, 1));
      EXPECT_TRUE(ScreenShows(frames[next], "'" + round.shown[next] + "', " + std::to_string(step) +
                                                " after '" + round.shown[index] + "'"))
          << "start " << start;
    }
    // This saver must be gone before the next start, because a saver started while another is
    // running ends at once and leaves the first in charge.
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(saver.ExitCode(), 0);
  }
  // Shorter than starts when the loop was left early.
  return first;
}

// Tests derive their own settings by replacing "StartAt=Random\r\n" and "Beta=Yes" in this text.
// Both must stay spelled exactly so: if find came back empty-handed, replace would throw.
const char RandomSettings[] =
    "[Misc]\r\nRate=Very Slow\r\nStartAt=Random\r\n[Settings]\r\nAlpha=Yes\r\nBeta=Yes\r\n"
    "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n";
// Must match what WriteAlphaBeta writes, line for line and in the same order. Each line's first
// word is its category's name, which the random test relies on to tell where a start fell.
const Round AlphaBeta = {{"Alpha one|First", "Alpha two|Second", "Alpha six|Third", "Beta", "Beta one|Fourth",
                          "Beta two|Fifth", "Beta six|Sixth", ""},
                         {"Beta", ""},
                         true};

void WriteAlphaBeta(const ModuleFolder& folder) {
  folder.WriteCategory("Alpha", "Alpha one|First\r\nAlpha two|Second\r\nAlpha six|Third\r\n");
  folder.WriteCategory("Beta", "Beta one|Fourth\r\nBeta two|Fifth\r\nBeta six|Sixth\r\n");
}

TEST(SaverProcess, WithoutRandomStartEveryStartBeginsAtTheFirstLineOfTheFirstCategory) {
  ModuleFolder folder;
  WriteAlphaBeta(folder);
  std::string settings = RandomSettings;
  for (const char* startAt : {"", "StartAt=First\r\n"}) {
    std::string contents = settings;
    // The empty replacement removes the key altogether, so both an absent StartAt and an explicit
    // First are tried.
    contents.replace(contents.find("StartAt=Random\r\n"), strlen("StartAt=Random\r\n"), startAt);
    SettingsFile file(contents.c_str());
    // Comparing with four copies also catches a run that was broken off, since its list is
    // shorter.
    EXPECT_EQ(StartRepeatedly(folder, AlphaBeta, 4), std::vector<std::string>(4, "Alpha one|First")) << startAt;
  }
}

TEST(SaverProcess, RandomStartsBeginAtWholeLinesOfBothCategoriesDifferingFromStartToStart) {
  ModuleFolder folder;
  WriteAlphaBeta(folder);
  SettingsFile settings(RandomSettings);
  // Each of the six lines is as likely as the others: both categories show within 40
  // starts but for a chance of about one in 10^11.
  std::vector<std::string> first = StartRepeatedly(folder, AlphaBeta, 40);
  std::set<std::string> categories;
  // The text up to the first blank names the category: "Alpha two|Second" gives "Alpha".
  for (const std::string& line : first) categories.insert(line.substr(0, line.find(' ')));
  EXPECT_EQ(categories, (std::set<std::string>{"Alpha", "Beta"}));
  // Two different lines could come from a random category begun at a fixed line each time; a third
  // shows that the line varies as well.
  EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 2u);
}

TEST(SaverProcess, RandomStartOnACategoryWhoseFileHasGoneBeginsAtTheFirstLineOfTheFirst) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\nAlpha two|Second\r\nAlpha six|Third\r\n");
  std::string contents = RandomSettings;
  // No file is written for Gone. Its title is the last thing the round can show, hence the round
  // below does not cycle and the checks stop there.
  contents.replace(contents.find("Beta=Yes"), strlen("Beta=Yes"), "Gone=Yes");
  SettingsFile settings(contents.c_str());
  // Half the starts pick the missing category: every one must still begin with a line of Alpha.
  StartRepeatedly(folder, {{"Alpha one|First", "Alpha two|Second", "Alpha six|Third", "Gone"}, {"Gone"}, false}, 12);
}

TEST(SaverProcess, PreviewIsAChildOfTheGivenWindowThatIgnoresInputAndEndsWithIt) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\n");
  SettingsFile settings(Settings);
  for (const char* form : {"/p %u", "/p:%u", "-P %u"}) {
    HWND parent = CreatePlainWindow(10, 10, 152, 112);
    char arguments[64];
    // Window handles have only 32 significant bits, even in a 64-bit process, so the cast to
    // unsigned loses nothing.
    snprintf(arguments, sizeof arguments, form, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(parent)));
    SaverProcess preview(folder.ModulePath(), arguments);
    ASSERT_TRUE(preview.Started());
    HWND child = nullptr;
    // The preview's window is a child, which a search of top-level windows would not find. The
    // parent belongs to this thread, so messages must be served while the other process creates
    // its child in it.
    ASSERT_TRUE(PumpUntil([&] { return (child = FindWindowExA(parent, nullptr, SaverClass, nullptr)) != nullptr; }))
        << arguments;
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 152);
    EXPECT_EQ(client.bottom, 112);
    PostMessageA(child, WM_KEYDOWN, VK_SPACE, 0);  // a preview never closes on input
    // Here -1 is the wanted result: the preview is still running half a second after the key.
    EXPECT_EQ(preview.ExitCode(500), -1) << arguments;
    DestroyWindow(parent);  // what the system's dialog does when it closes
    EXPECT_EQ(preview.ExitCode(), 0) << arguments;
  }
}

TEST(SaverProcess, BadCommandLinesEndWithoutAWindow) {
  ModuleFolder folder;
  SettingsFile settings(Settings);
  // A handle that is not a window's: this process's own, as a number.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::string notAWindow = std::to_string(reinterpret_cast<UINT_PTR>(event));
  struct Case { std::string arguments; bool succeeds; };
  // The large numbers would look like small handles if cut short: 4294967296 is 2^32 and becomes 0
  // in 32 bits, 4294967297 becomes 1, and 18446744073709551617 is 2^64 + 1, which wraps to 1 in 64
  // bits. With /a, whatever follows is accepted.
  const Case cases[] = {
    {"/p", false}, {"/p 0", false}, {"/p 123456", false}, {"/p junk", false}, {"/p 4294967296", false},
    {"/p 99999999999999999999", false}, {"/x", false}, {"/a", true}, {"/a 12345", true}, {"-ajunk", true},
    {"/p " + notAWindow, false}, {"/p:" + notAWindow + "junk", false}, {"/p 4294967297", false},  // not handle 1
    {"/p 18446744073709551617", false}, {"/p 12 34", false}, {"/a 4294967296", true}, {"/a " + notAWindow, true},
    {"junk", false}, {"1234", false}, {"/?", false},
  };
  for (const Case& c : cases) {
    SaverProcess saver(folder.ModulePath(), c.arguments);
    ASSERT_TRUE(saver.Started());
    int code = saver.ExitCode();
    // Checked apart from success, because -1 is not 0 either: a saver that hung would otherwise
    // pass as an expected failure.
    EXPECT_NE(code, -1) << c.arguments;
    EXPECT_EQ(code == 0, c.succeeds) << c.arguments << " ended with " << code;
    EXPECT_EQ(FindWindowA(SaverClass, nullptr), nullptr) << c.arguments;
  }
  CloseHandle(event);
}

std::string UpperCase(std::string text) {
  // Converted in place by length; text is the function's own copy, so the caller's string stays as
  // it was.
  CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

TEST(SaverProcess, StartsFromItsPathUnquotedWithBlanksInItShortOrInAnyLetterCase) {
  // With blanks in an unquoted path, the program's name cannot be told from the arguments by
  // cutting at the first blank.
  ModuleFolder folder(" with blanks");
  folder.WriteCategory("Alpha", "Alpha one|First\r\n");
  SettingsFile settings(Settings);
  char shortPath[MAX_PATH] = "";
  ASSERT_NE(GetShortPathNameA(folder.ModulePath().c_str(), shortPath, MAX_PATH), 0u);
  // On a volume without short names the call succeeds but gives the long name back, and the third
  // case would then merely repeat the first.
  ASSERT_EQ(std::string(shortPath).find(' '), std::string::npos) << shortPath;
  for (const std::string& name : {folder.ModulePath(), UpperCase(folder.ModulePath()), std::string(shortPath)}) {
    SaverProcess saver(folder.ModulePath(), WholeCommandLine{name + " /s"});
    HWND window = saver.WaitForWindow();
    // The exit code is asked for only when the assertion fails, and with no time to wait: -1 then
    // means that the saver runs without a window.
    ASSERT_NE(window, nullptr) << name << " /s: " << saver.ExitCode(0);
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(saver.ExitCode(), 0) << name;

    HWND parent = CreatePlainWindow(10, 10, 152, 112);
    std::string preview = name + " /p " + std::to_string(reinterpret_cast<UINT_PTR>(parent));
    SaverProcess shown(folder.ModulePath(), WholeCommandLine{preview});
    EXPECT_TRUE(PumpUntil([&] { return FindWindowExA(parent, nullptr, SaverClass, nullptr) != nullptr; })) << preview;
    DestroyWindow(parent);
    EXPECT_EQ(shown.ExitCode(), 0) << preview;
  }
}

LRESULT CALLBACK OtherSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SaverProcess, AnotherProgramsSaverWindowDoesNotKeepItFromStarting) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\n");
  SettingsFile settings(Settings);
  WNDCLASSA otherClass = {};
  otherClass.lpfnWndProc = OtherSaverProc;
  otherClass.hInstance = GetModuleHandleA(nullptr);
  otherClass.lpszClassName = SaverClass;
  // A class registered by a program is local to its process, so this one does not clash with the
  // saver's own of the same name; only a search across processes by class name meets both windows.
  ASSERT_NE(RegisterClassA(&otherClass), 0);
  HWND other = CreateWindowExA(0, SaverClass, "Some other saver", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, otherClass.hInstance, nullptr);
  ASSERT_NE(other, nullptr);
  PumpMessages();

  SaverProcess saver(folder.ModulePath(), "/s");
  HWND window = saver.WaitForWindow();
  EXPECT_NE(window, nullptr);
  // A message posted to a null window would land in this thread's own queue, hence the check.
  if (window) PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
  // The window goes first, since a class cannot be unregistered while a window of it exists. Left
  // behind, it would also be found by the tests that look for SaverClass on the whole desktop.
  DestroyWindow(other);
  UnregisterClassA(SaverClass, otherClass.hInstance);
}

TEST(SaverProcess, AChangeOfMonitorsLeavesItRunningOverTheWholeDesktop) {
  ModuleFolder folder;
  std::string lines;
  // With identical lines the picture is the same whichever line the saver has reached, so the
  // comparison after the change does not depend on the number of ticks.
  for (int i = 0; i < 20; ++i) lines += "The same line|Its author\r\n";
  folder.WriteCategory("Alpha", lines);
  SettingsFile settings(
      "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nAlpha=Yes\r\n"
      "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n");
  Picture frame = ReferenceFrames({"The same line|Its author"})[0];
  SaverProcess saver(folder.ModulePath(), "/s");
  HWND window = saver.WaitForWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ScreenShows(frame, "the first line"));

  // As the system leaves it when a monitor goes: somewhere else, of another size.
  SetWindowPos(window, nullptr, 100, 50, 400, 300, SWP_NOACTIVATE | SWP_NOZORDER);
  DWORD_PTR answer;
  // Sent rather than posted, so the saver has handled the change by the time its rectangle is
  // read. The result is zero if it does not answer within five seconds.
  ASSERT_NE(SendMessageTimeoutA(window, WM_DISPLAYCHANGE, 32,
                                MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), SMTO_NORMAL,
                                5000, &answer),
            0);
  RECT rect;
  GetWindowRect(window, &rect);
  // The desktop's origin need not be 0, 0: a monitor to the left of or above the primary one makes
  // it negative.
  EXPECT_EQ(rect.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(rect.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  ASSERT_TRUE(SendTicks(window, 1));
  EXPECT_TRUE(ScreenShows(frame, "the line over the whole desktop"));
  EXPECT_TRUE(saver.Running());
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

// Across processes Wine hands list and combo box texts back correctly only to the wide messages.
std::vector<std::string> ItemTexts(HWND control, UINT countMessage, UINT lengthMessage, UINT textMessage) {
  std::vector<std::string> texts;
  // An error is returned as a negative count, which skips the loop and gives an empty list.
  LRESULT count = SendMessageW(control, countMessage, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = L"";
    // The text message has no limit of its own and writes whatever the item holds, so the length
    // is asked for first. It does not count the closing null: 255 characters still fit, and a
    // longer item is left as an empty text.
    if (SendMessageW(control, lengthMessage, i, 0) < 256) SendMessageW(control, textMessage, i, reinterpret_cast<LPARAM>(text));
    char narrow[256] = "";
    // Turned into the code page so that the items can be compared with the tests' narrow strings.
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    texts.push_back(narrow);
  }
  return texts;
}

TEST(SaverProcess, CategoriesAndSpeedChosenInTheConfigurationAreWhatTheSaverThenShows) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\nAlpha two|Second\r\n");
  folder.WriteCategory("Beta", "Beta only|Third\r\n");
  folder.WriteCategory("Gamma", "Gamma only|Fourth\r\n");
  SettingsFile settings(
      "[Misc]\r\nRate=Fast\r\n[Settings]\r\nBeta=Yes\r\n"
      "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n");

  SaverProcess configuration(folder.ModulePath(), "/c");
  ASSERT_TRUE(configuration.Started());
  // "#32770" is the class Windows gives to its dialogs.
  HWND dialog = configuration.WaitForWindow("#32770");
  ASSERT_NE(dialog, nullptr);
  char caption[64] = "";
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Configure Dictara Screen Saver");
  HWND categories = GetDlgItem(dialog, IDC_CATEGORIES);
  HWND speeds = GetDlgItem(dialog, IDC_SPEEDS);
  using Texts = std::vector<std::string>;
  EXPECT_EQ(ItemTexts(categories, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT), (Texts{"Alpha", "Beta", "Gamma"}));
  Texts speedNames = ItemTexts(speeds, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
  ASSERT_EQ(speedNames, (Texts{"Very Fast", "Fast", "Medium", "Slow", "Very Slow"}));
  EXPECT_EQ(SendMessageW(speeds, CB_GETCURSEL, 0, 0), 1);  // the stored "Fast"
  // Greater than 0, not merely different from it, because LB_GETSEL returns -1 on an error.
  EXPECT_GT(SendMessageW(categories, LB_GETSEL, 1, 0), 0);  // and the stored "Beta"

  // Gamma and Alpha in place of Beta, "Very Slow" in place of "Fast", then OK.
  SendMessageW(categories, LB_SETSEL, FALSE, 1);
  // Gamma is selected before Alpha on purpose: the settings checked below list Alpha first, so
  // they follow the order of the list and not that of the choosing.
  SendMessageW(categories, LB_SETSEL, TRUE, 2);
  SendMessageW(categories, LB_SETSEL, TRUE, 0);
  // Index 4 is "Very Slow" in the names checked above. CB_SETCURSEL sends the dialog no
  // notification of a changed selection, so the new speed has to be read from the box itself.
  SendMessageW(speeds, CB_SETCURSEL, 4, 0);
  // The same message a click on OK produces. It is posted because handling it closes the dialog,
  // and ExitCode waits for that.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  EXPECT_EQ(configuration.ExitCode(), DialogResultOk);
  // Exactly one line is expected: the new rate must replace the stored one, not be added beside
  // it.
  EXPECT_EQ(settings.Section("Misc"), Texts{"Rate=Very Slow"});
  EXPECT_EQ(settings.Section("Settings"), (Texts{"Alpha=Yes", "Gamma=Yes"}));

  // Beta has a file but is no longer selected, so neither its title nor its line may appear.
  std::vector<std::string> expected = {"Alpha one|First", "Alpha two|Second", "Gamma", "Gamma only|Fourth", "",
                                       "Alpha one|First"};
  SaverProcess saver(folder.ModulePath(), "/s");
  HWND window = nullptr;
  ASSERT_TRUE(ShowsInTurn(saver, expected, &window));
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

}  // namespace
