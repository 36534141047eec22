// The rules that need no platform: each stated as a table.
#include "frame/command_line.h"
#include "saver/categories.h"
#include "saver/layout.h"
#include "settings/speeds.h"
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include <vector>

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
    EXPECT_EQ(parsed.mode, c.mode) << '"' << c.arguments << '"';
    EXPECT_EQ(parsed.window, c.window) << '"' << c.arguments << '"';
  }
}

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

TEST(CommandLine, ProgramNameIsSkippedAsTheSystemWritesIt) {
  const char* path = "C:\\Program Files (x86)\\Verbolux\\Verbolux.SCR";
  const char* shortPath = "C:\\PROGRA~2\\VERBOL~1\\VERBOLUX.SCR";
  struct Case { const char* commandLine; const char* modulePath; const char* shortModulePath; const char* arguments; };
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
  for (const std::string& name : names) list += name + '\0';
  return list + '\0';
}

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
    std::string keys = Keys(c.keys);
    CategoryStep step = NextCategory(keys.c_str(), c.current);
    EXPECT_STREQ(step.name, c.name) << c.current;
    EXPECT_STREQ(step.title, c.title) << c.current;
  }
}

TEST(CategoryPath, OnlyPlainNamesThatFitMakeAPath) {
  const std::string directory = "C:\\Savers\\";
  struct Case { std::string name; bool built; };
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
    char path[PathSize] = "stale";
    EXPECT_EQ(BuildCategoryPath(path, directory.c_str(), c.name.c_str()), c.built) << c.name;
    EXPECT_EQ(std::string(path), c.built ? directory + c.name + ".qdt" : "") << c.name;
  }
}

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
    char name[CategoryNameSize];
    EXPECT_EQ(CategoryNameFromPath(c.path.c_str(), name), c.fits) << c.path;
    EXPECT_EQ(std::string(name), c.name) << c.path;
  }
}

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
    std::string text = c.line;
    char* quotation;
    char* attribution;
    SplitQuotation(text.data(), &quotation, &attribution);
    if (c.quotation) EXPECT_STREQ(quotation, c.quotation) << c.line; else EXPECT_EQ(quotation, nullptr) << c.line;
    if (c.attribution) EXPECT_STREQ(attribution, c.attribution) << c.line; else EXPECT_EQ(attribution, nullptr) << c.line;
  }
}

TEST(FontHeights, ScaleFromTheFullScreenHeightTruncatingTowardZero) {
  struct Case { int setting, client, full, quotation, author; };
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

TEST(TextRectangle, MarginIsATwentiethOfEachSide) {
  struct Case { int size, margin; };
  const Case cases[] = {{1024, 51}, {768, 38}, {1920, 96}, {1080, 54}, {19, 0}, {20, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TextMargin(c.size), c.margin) << c.size;
}

TEST(Layout, EachMonitorShowsTheLineAsAWindowOfItsOwnSizeWould) {
  using Rects = std::vector<LayoutRect>;
  struct Expected { LayoutRect text; int quotation, author; };
  struct Case { const char* desktop; Rects monitors; LayoutRect client; std::vector<Expected> layouts; };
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
  EXPECT_EQ(LayOutMonitors(monitors, 3, {0, 0, 2400, 600}, -30, 740, layouts, 2), 2);
  EXPECT_EQ(layouts[1].text.left, 840);
  EXPECT_EQ(LayOutMonitors(monitors, 3, {0, 0, 2400, 600}, -30, 740, layouts, 0), 0);
}
