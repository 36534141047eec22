// The rules that need no platform: each stated as a table.
#include "frame/command_line.h"
#include "saver/categories.h"
#include "saver/layout.h"
#include "saver/random_start.h"
#include "saver/utf8.h"
#include "settings/speeds.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

// The letter counts in either case, and junk after it matters only where a number is needed. For
// /p that number must be decimal, not zero, and followed by a blank or the end, or the mode is
// invalid. A bad number after /a leaves the mode alone and gives window 0. No letter at all is a
// mode of its own, distinct from /c.
TEST(CommandLine, ModeIsTheFirstLetterAfterBlanksHyphensAndSlashes) {
  struct Case { const char* arguments; SaverMode mode; uint32_t window; };
  const Case cases[] = {
    {"", SaverModeConfigureUnowned, 0},
    {"   ", SaverModeConfigureUnowned, 0},
    {"/s", SaverModeFullScreen, 0},
    {"-S", SaverModeFullScreen, 0},
    {" //--s", SaverModeFullScreen, 0},
    {"/sjunk 12", SaverModeFullScreen, 0},
    {"/c", SaverModeConfigure, 0},
    {"/C:1234", SaverModeConfigure, 0},
    {"/cjunk", SaverModeConfigure, 0},
    {"/p 123", SaverModePreview, 123},
    {"/P:123", SaverModePreview, 123},
    {"-p   4294967295 ", SaverModePreview, 4294967295u},
    {"/p", SaverModeInvalid, 0},
    {"/p 0", SaverModeInvalid, 0},
    {"/p abc", SaverModeInvalid, 0},
    {"/p 12x", SaverModeInvalid, 0},
    {"/p -5", SaverModeInvalid, 0},
    {"/p 4294967296", SaverModeInvalid, 0},
    {"/p 99999999999999999999999", SaverModeInvalid, 0},
    {"/a 77", SaverModePassword, 77},
    {"/a", SaverModePassword, 0},
    {"/ajunk", SaverModePassword, 0},
    {"/x", SaverModeInvalid, 0},
    {"1234", SaverModeInvalid, 0},
  };
  for (const Case& c : cases) {
    SaverArguments parsed = ParseSaverArguments(c.arguments);
    // The quotation marks in the message make leading and trailing blanks visible.
    EXPECT_EQ(parsed.mode, c.mode) << '"' << c.arguments << '"';
    EXPECT_EQ(parsed.window, c.window) << '"' << c.arguments << '"';
  }
}

// The number is read as 64 bits and then cut to its low half: 4294971530 - 4294967296 = 4234.
// Anything over 64 bits must be refused and not wrapped. 184467440737095516150 is ten times the
// largest 64-bit number and would wrap to 2^64 - 10, whose low half, 0xFFFFFFF6, looks like a
// window.
TEST(CommandLine, HandlesKeepTheirLow32BitsUpTo64Bits) {
  struct Case { const char* arguments; SaverMode mode; uint32_t window; };
  const Case cases[] = {
    {"/p 4294967297", SaverModePreview, 1},
    {"/p 4294971530", SaverModePreview, 4234},                       // 2^32 + 4234
    {"/p 18446744071562072354", SaverModePreview, 0x80001122u},      // 0x80001122 sign-extended
    {"/p 18446744073709551615", SaverModePreview, 0xFFFFFFFFu},      // the largest 64-bit number
    {"/p 00000000000000000000000000042", SaverModePreview, 42},      // leading zeros add no bits
    {"/p 18446744073709551616", SaverModeInvalid, 0},                // 2^64
    {"/p 184467440737095516150", SaverModeInvalid, 0},
    {"/p 8589934592", SaverModeInvalid, 0},                          // low 32 bits zero: no window
    {"/a 18446744073709551615", SaverModePassword, 0xFFFFFFFFu},
    {"/a 18446744073709551616", SaverModePassword, 0},
  };
  for (const Case& c : cases) {
    SaverArguments parsed = ParseSaverArguments(c.arguments);
    EXPECT_EQ(parsed.mode, c.mode) << c.arguments;
    EXPECT_EQ(parsed.window, c.window) << c.arguments;
  }
}

// An unquoted path with blanks cannot be ended at its first blank. A quoted name ends at its
// closing quote, or with the line when there is none. An unquoted one that starts with the
// module's long or short path, in any letter case and followed by a blank or the end, ends there.
// Every other name ends at its first blank.
TEST(CommandLine, ProgramNameIsSkippedAsTheSystemWritesIt) {
  const char* path = "C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR";
  const char* shortPath = "C:\\PROGRA~2\\VERBOL~1\\VERBOLUX.SCR";
  struct Case { const char* commandLine; const char* modulePath; const char* shortModulePath; const char* arguments; };
  // Among the cases is a command line shorter than the module path, where the comparison must stop
  // at the shorter text's end. Empty module paths must match nothing, which leaves the cut at the
  // first blank.
  const Case cases[] = {
    {"Verbolux.SCR /s", path, shortPath, "/s"},
    {"\"C:\\Program Files\\Verbolux\\Verbolux.SCR\"  /p 5", path, shortPath, "/p 5"},
    {"\"C:\\unterminated /s", path, shortPath, ""},
    {"Verbolux.SCR", path, shortPath, ""},
    {"C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR /s", path, shortPath, "/s"},
    {"c:\\program files (x86)\\verbolux\\VERBOLUX.scr /p 123", path, shortPath, "/p 123"},
    {"C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR", path, shortPath, ""},
    {"C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR\t/c", path, shortPath, "/c"},
    {"C:\\PROGRA~2\\VERBOL~1\\VERBOLUX.SCR /s", path, shortPath, "/s"},
    {"c:\\progra~2\\verbol~1\\verbolux.scr /s", path, "", "/s"},        // a short path needs no blanks
    {"C:\\PROGRA~2\\VERBOL~1\\VERBOLUX.SCR /s", "", "", "/s"},
    // Only the module's own name, and only as a whole word.
    {"C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR /s", "", "", "Files (x86)\\Verbolux\\Verbolux.SCR /s"},
    {"C:\\Program Files (x86)\\Other\\Other.scr /s", path, shortPath, "Files (x86)\\Other\\Other.scr /s"},
    {"C:\\Program Files (x86)\\Verbolux\\Verbolux.SCRX /s", path, shortPath,
     "Files (x86)\\Verbolux\\Verbolux.SCRX /s"},
    {"C:\\Program", "C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR", "", ""},
    {"", path, shortPath, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(SkipProgramName(c.commandLine, c.modulePath, c.shortModulePath), c.arguments) << c.commandLine;
}

// The interval starts at 2000 and grows by 4000 for each name passed over: Medium is third, so
// 2000 + 2 * 4000 = 10000. An unknown name passes all five and gets 22000. Only whole names match,
// so "Fas" and "Fast " are unknown.
TEST(Rate, IntervalWalksTheSpeedNamesIgnoringCase) {
  struct Case { const char* rate; unsigned interval; };
  const Case cases[] = {
    {"very fast", 2000}, {"VERY FAST", 2000}, {"Very Fast", 2000}, {"Fast", 6000},
    {"Medium", 10000}, {"medium", 10000}, {"Slow", 14000}, {"Very Slow", 18000},
    {"Quick", 22000}, {"", 22000}, {"Fast ", 22000}, {"Fas", 22000},
  };
  for (const Case& c : cases) EXPECT_EQ(IntervalForRate(c.rate), c.interval) << c.rate;
}

// Builds a key list as the profile calls return it: names ended by zero bytes, an empty name last.
static std::string Keys(std::vector<std::string> names) {
  std::string list;
  // The zero is added as a character; the literal "\0" would count as an empty text and add
  // nothing. A and B give the bytes A, 0, B, 0, 0, and no names give a single zero.
  for (const std::string& name : names) list += name + '\0';
  return list + '\0';
}

// An empty title marks a wrap to the first key, while name still says which category comes next. A
// single category therefore wraps at every step, and a current name that is not in the list counts
// as a wrap too. An empty list gives empty texts, not null.
TEST(NextCategory, StepsToTheKeyAfterTheCurrentOneAndWrapsWithABlackTitle) {
  struct Case { std::vector<std::string> keys; const char* current; const char* name; const char* title; };
  const Case cases[] = {
    {{"A", "B", "C"}, "A", "B", "B"},
    {{"A", "B", "C"}, "b", "C", "C"},           // letter case ignored
    {{"A", "B", "C"}, "C", "A", ""},            // the last wraps to the first, black in between
    {{"A", "B", "C"}, "Gone", "A", ""},         // removed while running
    {{"A"}, "A", "A", ""},
    {{}, "A", "", ""},
    {{}, "", "", ""},
    {{"A", "B"}, "", "A", ""},
    {{"Life", "Li"}, "Li", "Life", ""},         // whole names, not prefixes
  };
  for (const Case& c : cases) {
    // Held in a variable, so that the list outlives the comparisons below, should the step point
    // into it.
    std::string keys = Keys(c.keys);
    CategoryStep step = NextCategory(keys.c_str(), c.current);
    EXPECT_STREQ(step.name, c.name) << c.current;
    EXPECT_STREQ(step.title, c.title) << c.current;
  }
}

// The index is random % count. The large numbers need all 64 bits: UINT64_MAX - 1 leaves 0 when
// divided by 7, but its low 32 bits alone would leave 2. UINT64_MAX leaves 4095 for 4096, the
// highest index there is.
TEST(RandomStart, EachSelectedCategoryIsOneRemainderOfTheRandomNumber) {
  struct Case { uint64_t random; int count; int index; };
  const Case cases[] = {
    {0, 1, 0}, {123456789, 1, 0}, {UINT64_MAX, 1, 0},   // one category
    {0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {3, 3, 0}, {5, 2, 1},
    {UINT64_MAX, 3, 0}, {UINT64_MAX, 4096, 4095}, {UINT64_MAX - 1, 7, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RandomCategoryIndex(c.random, c.count), c.index) << c.random << " " << c.count;
}

// The remainder counts whole names from the start of the list: 4 % 3 = 1 picks "B". An empty list
// has no count to divide by and must give null.
TEST(RandomStart, RandomNumberPicksAKeyOfTheSelection) {
  struct Case { std::vector<std::string> keys; uint64_t random; const char* picked; };
  const Case cases[] = {
    {{"Alpha"}, 7, "Alpha"},
    {{"A", "B", "C"}, 0, "A"}, {{"A", "B", "C"}, 4, "B"}, {{"A", "B", "C"}, 2, "C"},
    {{"Life", "Li"}, 1, "Li"},
    {{}, 5, nullptr},
  };
  for (const Case& c : cases) {
    std::string keys = Keys(c.keys);
    const char* picked = RandomCategory(keys.c_str(), c.random);
    if (c.picked) EXPECT_STREQ(picked, c.picked) << c.random; else EXPECT_EQ(picked, nullptr) << c.random;
  }
}

// Where in text a run begins for a random number, the bytes fed to the search in pieces
// of pieceSize: from the random place, and from the file's start when that finds no
// line; npos when the text holds no line to show.
static size_t LineBegunAt(const std::string& text, uint64_t random, size_t pieceSize = 4096) {
  // The second place is the fallback, the file's start with nothing skipped. Each place gets a new
  // search, as the search carries state from piece to piece.
  for (LinePlace place : {RandomLinePlace(random, text.size()), LinePlace{0, false}}) {
    LineSearch search = StartLineSearch(place);
    uint64_t start = 0;
    LineSearchResult result = LineSearchGoOn;
    for (size_t at = static_cast<size_t>(place.offset); result == LineSearchGoOn && at < text.size(); at += pieceSize)
      result = ContinueLineSearch(&search, text.data() + at, std::min(pieceSize, text.size() - at), &start);
    // start counts from the place where the search began, not from the current piece, so the
    // place's offset is added to get a position in the text.
    if (result == LineSearchFound) return static_cast<size_t>(place.offset + start);
  }
  return std::string::npos;
}

// The random number is first reduced to r = random % size. For r = 0 the search starts at 0 and
// skips nothing; otherwise it starts at r - 1 and skips to a line end. The step back by one byte
// is what lets the first byte of a line begin that line: for r = 3 the search starts at 2, finds
// the line end there and begins at 3. Without it the line would be passed over.
TEST(RandomStart, RunBeginsAtTheLineOfTheRandomByteWhenItIsTheFirstAndOtherwiseAtTheNextWholeLine) {
  const std::string lines = "a1\nb22\nc333\n";  // lines at 0, 3 and 7; 12 bytes
  const size_t reach = static_cast<size_t>(LongestSkippedLine);
  // The line end is at reach + 1000. From offset 0 that is too far, so the run falls back to the
  // first line; from reach + 989 it is 11 bytes away, and the run begins at reach + 1001.
  const std::string distant = std::string(reach + 1000, 'x') + "\nafter\n";
  const size_t none = std::string::npos;
  struct Case { std::string text; uint64_t random; uint64_t offset; bool skip; size_t begins; };
  // A byte 0x1A ends the data, as in a text file: lines that start before it count and later ones
  // do not. Literals are split after \x1A because a following c would be read as another hex
  // digit. UINT64_MAX % 12 is 3, so that case matches the one for 15.
  const Case cases[] = {
    {"One|A\n", 0, 0, false, 0},      // a file of one line
    {"One|A\n", 3, 2, true, 0},       // inside it, and no line after: the first
    {"One|A\n", 5, 4, true, 0},       // its line end
    {lines, 0, 0, false, 0},
    {lines, 1, 0, true, 3},
    {lines, 2, 1, true, 3},           // the line end of the first
    {lines, 3, 2, true, 3},           // the first byte of a line begins that line
    {lines, 4, 3, true, 7},
    {lines, 7, 6, true, 7},
    {lines, 8, 7, true, 0},           // inside the last line: the first
    {lines, 11, 10, true, 0},         // the last line end
    {lines, 12, 0, false, 0},         // the random number is reduced to the size
    {lines, 15, 2, true, 3},
    {lines, UINT64_MAX, 2, true, 3},
    {"a1\nb22", 3, 2, true, 3},        // no line end at the end of the file
    {"a1\nb22", 4, 3, true, 0},
    {"a1\r\nb2\r\n", 2, 1, true, 4},  // CR LF ends a line at its LF
    {"a1\r\nb2\r\n", 3, 2, true, 4},
    {"a\n\n\r\n\nb\n", 1, 0, true, 6},  // empty lines, a black interval each, are passed over
    {"\n\r\na\n", 0, 0, false, 3},
    {"a\n\rb\n", 2, 1, true, 2},      // a lone CR is text: its line is shown
    {"a\n\r\r\nb\n", 2, 1, true, 2},
    {"a\nb\x1A" "c\nd\n", 1, 0, true, 2},
    {"a\n\x1A" "c\nd\n", 1, 0, true, 0},  // the data ends before the next line: the first
    {"\x1A" "a\nb\n", 1, 0, true, none},  // no line to show at all
    {"\n\r\n\n", 2, 1, true, none},
    {"a\n\r", 2, 1, true, 0},         // a CR that ends the file is no line
    {distant, 1, 0, true, 0},             // no line end within reach: the first
    {distant, reach + 990, reach + 989, true, reach + 1001},
    {"", 0, 0, false, none},          // an empty file
    {"", 12345, 0, false, none},
  };
  for (const Case& c : cases) {
    LinePlace place = RandomLinePlace(c.random, c.text.size());
    // The long text would flood a failure message, so only its first 20 characters are shown.
    std::string shown = c.text.substr(0, 20);
    EXPECT_EQ(place.offset, c.offset) << shown << " " << c.random;
    EXPECT_EQ(place.skipToLineEnd, c.skip) << shown << " " << c.random;
    // The line found is the same however the bytes come.
    for (size_t pieceSize : {size_t{1}, size_t{2}, size_t{3}, size_t{4096}})
      EXPECT_EQ(LineBegunAt(c.text, c.random, pieceSize), c.begins) << shown << " " << c.random << " " << pieceSize;
  }
}

// A name is refused when it could lead out of the directory or open something other than a file in
// it. Backslash, slash and colon are refused anywhere, dots only when they are the whole name. A
// device name is recognised by the part before the first dot, with trailing blanks dropped, so
// "nul .x" is refused while "x.NUL" and "COM10" pass.
TEST(CategoryPath, OnlyPlainNamesThatFitMakeAPath) {
  const std::string directory = "C:\\Savers\\";
  struct Case { std::string name; bool built; };
  // The directory takes 10 characters and ".qdt" 4, so a name of 259 - 10 - 4 = 245 just fits. The
  // byte 0xB9 is a superscript one in Windows-1252, and after COM it counts as a digit.
  const Case cases[] = {
    {"Wisdom", true}, {"", true}, {"Two words", true}, {"a.b", true},
    {"..\\Windows\\win", false}, {"sub\\name", false}, {"sub/name", false}, {"C:name", false},
    {".", false}, {"..", false}, {std::string(255, 'x'), false}, {std::string(300, 'x'), false},
    // Devices, whatever the extension or letter case: "COM1.qdt" would be the serial port.
    {"NUL", false}, {"con", false}, {"Aux.notes", false}, {"PRN ", false}, {"nul .x", false},
    {"COM1", false}, {"lpt9", false}, {"COM\xB9", false}, {"CONIN$", false}, {"conout$", false},
    {"COM10", true}, {"COMA", true}, {"Console", true}, {"NULL", true}, {"A NUL", true}, {"x.NUL", true},
    {std::string(259 - directory.size() - 4, 'x'), true},   // exactly 259 characters
    {std::string(260 - directory.size() - 4, 'x'), false},  // one too many
  };
  for (const Case& c : cases) {
    // Starts with old content, so that a refused name is seen to empty the path and not merely
    // leave it alone.
    char path[PathSize] = "stale";
    EXPECT_EQ(BuildCategoryPath(path, directory.c_str(), c.name.c_str()), c.built) << c.name;
    EXPECT_EQ(std::string(path), c.built ? directory + c.name + ".qdt" : "") << c.name;
  }
}

// The name runs from the last backslash to the last dot: "a.b.qdt" gives "a.b". A name over 255
// characters is cut to 255 and reported by false, so a caller must look at the result before using
// it.
TEST(CategoryPath, NameIsTheBaseNameWithoutExtension) {
  struct Case { std::string path; std::string name; bool fits; };
  const Case cases[] = {
    {"C:\\Savers\\Wisdom.qdt", "Wisdom", true}, {"C:\\Savers\\.qdt", "", true}, {"C:\\a.b\\Life.qdt", "Life", true},
    {"C:\\Savers\\a.b.qdt", "a.b", true}, {"Wisdom", "Wisdom", true}, {"", "", true},
    {"C:\\" + std::string(255, 'n') + ".qdt", std::string(255, 'n'), true},
    {"C:\\" + std::string(256, 'n') + ".qdt", std::string(255, 'n'), false},
    {"C:\\" + std::string(400, 'n') + ".qdt", std::string(255, 'n'), false},
  };
  for (const Case& c : cases) {
    // Left without a value on purpose of the check: the terminator must be written in every case,
    // for an empty name too.
    char name[CategoryNameSize];
    EXPECT_EQ(CategoryNameFromPath(c.path.c_str(), name), c.fits) << c.path;
    EXPECT_EQ(std::string(name), c.name) << c.path;
  }
}

// Bars at the start are skipped and a run of bars counts as one, so "|Anonymous" is a quotation
// without attribution. A text of bars only gives null for both. The line end is cut from the
// attribution alone, at most two characters of it; "Q|\n" thus leaves an empty attribution, which
// is not null.
TEST(Split, LineSplitsAtBarsAsStrtokDoes) {
  struct Case { const char* line; const char* quotation; const char* attribution; };
  const Case cases[] = {
    {"Fortune favours the bold.|Terence", "Fortune favours the bold.", "Terence"},
    {"No attribution here\n", "No attribution here\n", nullptr},
    {"|Anonymous", "Anonymous", nullptr},
    {"A||B", "A", "B"},
    {"A|B|C", "A", "B"},
    {"", nullptr, nullptr},
    {"|||", nullptr, nullptr},
    {"Q|Author\n", "Q", "Author"},
    {"Q|Author\r\n", "Q", "Author"},
    {"Q|Author\r\r\n", "Q", "Author\r"},   // only two line-end characters are cut
    {"Q|\n", "Q", ""},
    {"Wisdom", "Wisdom", nullptr},
  };
  for (const Case& c : cases) {
    // The split takes a writable buffer, so each case works on its own copy, which must live until
    // the comparisons are done.
    std::string text = c.line;
    char* quotation;
    char* attribution;
    SplitQuotation(text.data(), &quotation, &attribution);
    if (c.quotation) EXPECT_STREQ(quotation, c.quotation) << c.line; else EXPECT_EQ(quotation, nullptr) << c.line;
    if (c.attribution) EXPECT_STREQ(attribution, c.attribution) << c.line; else EXPECT_EQ(attribution, nullptr) << c.line;
  }
}

// The height is setting * client / full, cut toward zero: -30 * 768 / 740 = -31.1 becomes -31, and
// the author gets a third of that, -10. The size is then limited to the client height with the
// sign kept: -741 would give -769 and is held at -768.
TEST(FontHeights, ScaleFromTheFullScreenHeightTruncatingTowardZero) {
  struct Case { int setting, client, full, quotation, author; };
  // The extreme values need a product wider than int. INT_MIN * INT_MIN is 2^62, and the limit,
  // the size of INT_MIN, is one more than an int holds, so the result is INT_MAX. INT_MIN with a
  // full height of -1 turns positive and is held at 768.
  const Case cases[] = {
    {-30, 768, 740, -31, -10},
    {-30, 100, 740, -4, -1},
    {10, 768, 740, 10, 3},
    {10, 100, 740, 1, 0},
    {0, 768, 740, 0, 0},
    {-30, 768, 0, -30, -10},                                  // no full-screen height: unscaled
    // No taller than the window, however large the setting or odd the heights.
    {-740, 768, 740, -768, -256},
    {-741, 768, 740, -768, -256},
    {-50000, 768, 740, -768, -256},
    {50000, 100, 740, 100, 33},
    {-5000, 768, 0, -768, -256},
    {INT_MIN, 768, 740, -768, -256},
    {INT_MAX, 768, 740, 768, 256},
    {INT_MIN, 768, -1, 768, 256},
    {INT_MIN, INT_MIN, 1, INT_MAX, INT_MAX / 3},
    {-30, 0, 740, 0, 0},
  };
  for (const Case& c : cases) {
    int quotation = QuotationFontHeight(c.setting, c.client, c.full);
    EXPECT_EQ(quotation, c.quotation) << c.setting << " " << c.client << " " << c.full;
    EXPECT_EQ(AuthorFontHeight(quotation), c.author) << c.setting;
  }
}

// Whole-number division: 1024 / 20 = 51, and a side under 20 has no margin.
TEST(TextRectangle, MarginIsATwentiethOfEachSide) {
  struct Case { int size, margin; };
  const Case cases[] = {{1024, 51}, {768, 38}, {1920, 96}, {1080, 54}, {19, 0}, {20, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TextMargin(c.size), c.margin) << c.size;
}

// Each monitor is intersected with the client area, both in screen coordinates, and the result is
// moved to client coordinates. Margins and font heights come from that intersection alone, so two
// stacked monitors do not double the font. A monitor whose intersection is empty gets no layout,
// and the others keep their order.
TEST(Layout, EachMonitorShowsTheLineAsAWindowOfItsOwnSizeWould) {
  using Rects = std::vector<LayoutRect>;
  struct Expected { LayoutRect text; int quotation, author; };
  struct Case { const char* desktop; Rects monitors; LayoutRect client; std::vector<Expected> layouts; };
  // In "left of and above the primary" the client starts at -1024, -300, so the primary monitor
  // moves to 1024, 300. Its margins are 1280 / 20 = 64 and 800 / 20 = 40, which puts the text at
  // 1088, 340. In the window across two monitors each half is 512 wide, with a margin of 25.
  const Case cases[] = {
    {"one monitor", {{0, 0, 1024, 768}}, {0, 0, 1024, 768}, {{{51, 38, 973, 730}, -31, -10}}},
    {"side by side, sizes differing", {{0, 0, 1024, 768}, {1024, 0, 2304, 1024}}, {0, 0, 2304, 1024},
     {{{51, 38, 973, 730}, -31, -10}, {{1088, 51, 2240, 973}, -41, -13}}},
    {"stacked: each font as tall as on one monitor", {{0, 0, 1024, 768}, {0, 768, 1024, 1536}},
     {0, 0, 1024, 1536}, {{{51, 38, 973, 730}, -31, -10}, {{51, 806, 973, 1498}, -31, -10}}},
    {"left of and above the primary", {{0, 0, 1280, 800}, {-1024, -300, 0, 468}}, {-1024, -300, 1280, 800},
     {{{1088, 340, 2240, 1060}, -32, -10}, {{51, 38, 973, 730}, -31, -10}}},
    {"a gap no monitor covers", {{0, 0, 800, 600}, {1000, 0, 1800, 600}}, {0, 0, 1800, 600},
     {{{40, 30, 760, 570}, -24, -8}, {{1040, 30, 1760, 570}, -24, -8}}},
    {"a window within one monitor", {{0, 0, 1024, 768}}, {100, 100, 252, 212}, {{{7, 5, 145, 107}, -4, -1}}},
    {"a window across two monitors", {{0, 0, 1024, 768}, {1024, 0, 2048, 768}}, {512, 0, 1536, 768},
     {{{25, 38, 487, 730}, -31, -10}, {{537, 38, 999, 730}, -31, -10}}},
    {"a window on no monitor", {{0, 0, 1024, 768}}, {2000, 0, 2100, 100}, {}},
    {"an empty monitor", {{0, 0, 0, 768}, {0, 0, 1024, 0}}, {0, 0, 1024, 768}, {}},
    {"no monitors", {}, {0, 0, 1024, 768}, {}},
  };
  for (const Case& c : cases) {
    MonitorLayout layouts[MonitorLimit];
    int count = LayOutMonitors(c.monitors.data(), static_cast<int>(c.monitors.size()), c.client, -30, 740, layouts,
                               MonitorLimit);
    // Must stop the test on a mismatch: the loop below uses count to index the expected layouts
    // and would run past them.
    ASSERT_EQ(count, static_cast<int>(c.layouts.size())) << c.desktop;
    for (int i = 0; i < count; ++i) {
      const Expected& expected = c.layouts[static_cast<size_t>(i)];
      const LayoutRect& text = layouts[i].text;
      EXPECT_EQ(text.left, expected.text.left) << c.desktop << ", monitor " << i;
      EXPECT_EQ(text.top, expected.text.top) << c.desktop << ", monitor " << i;
      EXPECT_EQ(text.right, expected.text.right) << c.desktop << ", monitor " << i;
      EXPECT_EQ(text.bottom, expected.text.bottom) << c.desktop << ", monitor " << i;
      EXPECT_EQ(layouts[i].quotationHeight, expected.quotation) << c.desktop << ", monitor " << i;
      EXPECT_EQ(layouts[i].authorHeight, expected.author) << c.desktop << ", monitor " << i;
    }
  }
}

TEST(Layout, NoMoreLayoutsThanThereIsRoomFor) {
  const LayoutRect monitors[] = {{0, 0, 800, 600}, {800, 0, 1600, 600}, {1600, 0, 2400, 600}};
  MonitorLayout layouts[2];
  // Three monitors with room for two: the result counts the layouts written, not the monitors. The
  // second text starts at 800 + 800 / 20 = 840.
  EXPECT_EQ(LayOutMonitors(monitors, 3, {0, 0, 2400, 600}, -30, 740, layouts, 2), 2);
  EXPECT_EQ(layouts[1].text.left, 840);
  EXPECT_EQ(LayOutMonitors(monitors, 3, {0, 0, 2400, 600}, -30, 740, layouts, 0), 0);
}

// The pure decoding of a piece, or "ANSI".
static std::u16string Decoded(const std::string& piece) {
  // One UTF-16 unit for each byte is always enough, since no UTF-8 character needs more units than
  // it has bytes.
  std::u16string decoded(piece.size(), u'\0');
  size_t length = 0;
  // The marker cannot be mistaken for decoded text: a piece that spells ANSI is plain ASCII and is
  // not decoded.
  if (DecodePiece(piece.data(), piece.size(), decoded.data(), decoded.size(), &length) != TextEncodingUtf8)
    return u"ANSI";
  decoded.resize(length);
  return decoded;
}

// What the system makes of the bytes as UTF-8, or "invalid".
static std::u16string SystemDecoded(const std::string& bytes) {
  // The system call fails for a length of zero, so the empty text is answered first.
  if (bytes.empty()) return u"";
  wchar_t wide[64];
  // Without MB_ERR_INVALID_CHARS malformed bytes would be replaced and the call would succeed. A
  // piece of more than 64 units would fail as well and look invalid, so pieces must stay short.
  int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide, 64);
  if (units <= 0) return u"invalid";
  // wchar_t has 16 bits on Windows, as char16_t has, so the units can be taken over unchanged.
  return std::u16string(reinterpret_cast<const char16_t*>(wide), static_cast<size_t>(units));
}

// One malformed byte turns the whole piece to ANSI, even after good characters, as in the last
// case. A byte-order mark is kept as U+FEFF, and a four-byte character becomes two units, a
// surrogate pair.
TEST(Utf8, PieceIsShownAsUtf8OnlyWhenItIsUtf8ThroughoutAndNotPlainAscii) {
  struct Case { const char* what; std::string piece; std::u16string shown; };
  const Case cases[] = {
    {"ASCII only", "Fortune favours the bold.|Terence\n", u"ANSI"},
    {"empty", "", u"ANSI"},
    {"two bytes", "Caf\xC3\xA9|Zo\xC3\xAB\n", u"Caf\u00E9|Zo\u00EB\n"},
    {"three bytes", "A \xE2\x80\x94 B \xE2\x80\x9Cq\xE2\x80\x9D", u"A \u2014 B \u201Cq\u201D"},
    {"four bytes", "smile \xF0\x9F\x98\x80", u"smile \U0001F600"},
    {"the last character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"the first of three bytes", "\xE0\xA0\x80", u"\u0800"},
    {"a byte-order mark", "\xEF\xBB\xBFOne|A", u"\uFEFFOne|A"},
    {"overlong two bytes", "\xC0\xAF", u"ANSI"},
    {"overlong two bytes, C1", "\xC1\xBF", u"ANSI"},
    {"overlong three bytes", "\xE0\x80\xAF", u"ANSI"},
    {"overlong four bytes", "\xF0\x80\x80\xAF", u"ANSI"},
    {"a surrogate", "\xED\xA0\x80", u"ANSI"},
    {"the last surrogate", "\xED\xBF\xBF", u"ANSI"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"ANSI"},
    {"a lead byte past F4", "\xF5\x80\x80\x80", u"ANSI"},
    {"a lone continuation byte", "a\x80" "b", u"ANSI"},
    {"a character cut short", "Caf\xC3", u"ANSI"},
    {"a lead byte before ASCII", "\xE2\x80x", u"ANSI"},
    {"Windows-1252 with \xE9, \x92 and \x97", "Caf\xE9 \x92 \x97|Zo\xEB", u"ANSI"},
    {"UTF-8 and one Windows-1252 byte", "Caf\xC3\xA9 \xE9", u"ANSI"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.piece), c.shown) << c.what;
}

TEST(Utf8, DecodingAgreesWithTheSystemsUtf8) {
  // Every byte after every high byte, with room for the longest sequence: each
  // overlong form, surrogate and range the second byte decides.
  std::vector<std::string> pieces = {"plain", "Caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xE2\x80"};
  // Makes 128 * 256 = 32768 pieces of four bytes each.
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int second = 0; second <= 0xFF; ++second)
      pieces.push_back({static_cast<char>(lead), static_cast<char>(second), '\x80', '\x80'});
  for (const std::string& piece : pieces) {
    std::u16string system = SystemDecoded(piece);
    std::u16string shown = Decoded(piece);
    // ASCII is valid UTF-8 for IsUtf8 and for the system, yet DecodePiece declines it, so it has
    // to be told apart here. The cast matters because char may be signed, and then each high byte
    // would be below 0x80.
    bool ascii = std::all_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Stops at the first disagreement; one wrong range could otherwise report thousands of pieces.
    ASSERT_EQ(IsUtf8(piece.data(), piece.size()), system != u"invalid") << testing::PrintToString(piece);
    ASSERT_EQ(shown, ascii || system == u"invalid" ? u"ANSI" : system) << testing::PrintToString(piece);
  }
}

// A piece holds at most 255 bytes, and a cut there may fall inside a character. PieceLookahead
// says how many further bytes would complete it, and PieceLength, given those bytes, how many to
// show. With 254 letters and \xC3 one byte is asked for; \xA9 completes the character, so 254 are
// shown and both its bytes are left for the next piece.
TEST(Utf8, LongLinePieceNeverEndsInsideAUtf8Character) {
  const std::string ascii254(254, 'a');
  // after: the line's bytes after the piece; asked: how many of them the cut needs.
  struct Case { const char* what; std::string piece; std::string after; bool lineIsUtf8SoFar; size_t asked, shown; };
  // The full 255 bytes are shown when the bytes read do not complete a character: \xE9 looks like
  // the start of three bytes, but a z follows. Nothing is asked for when the answer is already
  // settled, by a piece under 255 bytes, by bytes that are not UTF-8 earlier in the line, or by a
  // start such as \xE0\x80 that no character has.
  const Case cases[] = {
    {"254 ASCII bytes, then a two-byte character", ascii254 + "\xC3", "\xA9z", true, 1, 254},
    {"254 ASCII bytes, then a three-byte character", ascii254 + "\xE2", "\x80\x94z", true, 2, 254},
    {"253 ASCII bytes, then two of three bytes", ascii254.substr(1) + "\xE2\x80", "\x94z", true, 1, 253},
    {"254 ASCII bytes, then a four-byte character", ascii254 + "\xF0", "\x9F\x98\x80z", true, 3, 254},
    {"252 ASCII bytes, then three of four bytes", ascii254.substr(2) + "\xF0\x9F\x98", "\x80z", true, 1, 252},
    {"a character that ends on the last byte", ascii254.substr(1) + "\xC3\xA9", "\xC3\xA9", true, 0, 255},
    {"a line end on the last byte", ascii254 + "\n", "", true, 0, 255},
    {"a short piece: the end of the file", "Caf\xC3", "", true, 0, 4},
    {"an earlier piece of the line was not UTF-8", ascii254 + "\xC3", "\xA9", false, 0, 255},
    {"a Windows-1252 line over 255 bytes", "Caf\xE9" + std::string(250, 'a') + "\xC3", "\xA9", true, 0, 255},
    {"a Windows-1252 \xE9 as the last byte", ascii254 + "\xE9", "z", true, 2, 255},
    {"a Windows-1252 \xE9 as the last byte of the file", ascii254 + "\xE9", "", true, 2, 255},
    {"a character whose line ends too soon", ascii254 + "\xE2", "\x80\n", true, 2, 255},
    {"a lead byte that cannot start this sequence", ascii254.substr(1) + "\xE0\x80", "\x80", true, 0, 255},
    {"a lone continuation byte as the last", ascii254 + "\x80", "z", true, 0, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PieceLookahead(c.piece.data(), c.piece.size(), 255, c.lineIsUtf8SoFar), c.asked) << c.what;
    // Holds what a reader would have after the lookahead. substr gives fewer bytes than asked when
    // the file ends first, and PieceLength must cope with that.
    std::string read = c.piece + c.after.substr(0, c.asked);
    EXPECT_EQ(PieceLength(read.data(), read.size(), 255, c.lineIsUtf8SoFar), c.shown) << c.what;
  }
}
