// The settings file through the real profile calls.
#include "settings/settings.h"
#include "settings/speeds.h"
#include "support.h"
#include <gtest/gtest.h>

namespace {

// The list is a run of zero-terminated names closed by an empty one, so "Life\0Love\0\0" becomes
// "Life;Love;". The walk has no bound of its own and relies on that closing zero.
std::string KeyList(const char (&keys)[CategoryListSize]) {
  std::string list;
  for (const char* key = keys; *key; key += strlen(key) + 1) list += std::string(key) + ";";
  return list;
}

TEST(Settings, MissingFileReadsAsDefaults) {
  SettingsFile settings(nullptr);
  char rate[SaverRateSize];
  // The first argument is the default handed back when the file has no rate, which is why the
  // second call, given "", yields "".
  ReadRate("Medium", rate, sizeof rate);
  EXPECT_STREQ(rate, "Medium");
  EXPECT_EQ(IntervalForRate(rate), 10000u);
  ReadRate("", rate, sizeof rate);
  EXPECT_STREQ(rate, "");
  char keys[CategoryListSize];
  ReadSelectedCategories(keys);
  EXPECT_EQ(KeyList(keys), "");

  LOGFONTA font = {};
  font.lfWidth = 7;  // not the settings' business
  COLORREF color = ReadFontSettings(&font);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, 10);
  EXPECT_EQ(font.lfWeight, 10);
  EXPECT_EQ(font.lfItalic, 10);
  EXPECT_EQ(font.lfUnderline, 10);
  EXPECT_EQ(font.lfStrikeOut, 10);
  EXPECT_EQ(font.lfWidth, 7);
  // A COLORREF holds red in its low byte, then green, then blue: 65280 is 0x00FF00, pure green.
  EXPECT_EQ(color, 65280u);
}

TEST(Settings, SelectionLargerThanItsBufferIsCutAndStillEndsWithinIt) {
  // Where the platform cuts the list depends on the lengths of the names.
  std::string manyKeys = "[Settings]\r\n";
  // The list holds names without "=Yes\r\n": the 15 characters of "Category0=Yes\r\n" become 10
  // bytes with the closing zero. Three buffers' worth of file thus gives about two buffers' worth
  // of names, enough to force a cut.
  for (int i = 0; manyKeys.size() < 3 * CategoryListSize; ++i) manyKeys += "Category" + std::to_string(i) + "=Yes\r\n";
  // Here the first name alone is longer than the buffer, so the cut falls inside a name rather
  // than somewhere among many.
  std::string longKey = "[Settings]\r\n" + std::string(CategoryListSize + 100, 'k') + "=Yes\r\nAfter=Yes\r\n";
  struct Case { const std::string& contents; const char* first; };
  const Case cases[] = {{manyKeys, "Category0"}, {longKey, "kkkkkkkk"}};
  for (const Case& c : cases) {
    SettingsFile settings(c.contents.c_str());
    char keys[CategoryListSize];
    // Without this fill, a zero that happened to be in the buffer could pass for the end of the
    // list.
    memset(keys, 'X', sizeof keys);  // whatever the stack held before
    ReadSelectedCategories(keys);
    // KeyList would run on past a list that is not closed, so this walk is bounded. When no zero
    // is left, strnlen gives all the remaining bytes and the added 1 puts key beyond end, which
    // fails the check below.
    const char* end = keys + CategoryListSize;
    const char* key = keys;
    while (key < end && *key) key += strnlen(key, static_cast<size_t>(end - key)) + 1;
    EXPECT_LT(key, end) << "a walk over the list runs past its buffer; first key " << c.first;
    EXPECT_EQ(std::string(keys).substr(0, strlen(c.first)), c.first);
  }
}

TEST(Settings, StoredValuesAreReadAsWritten) {
  SettingsFile settings(
      "[Misc]\r\nRate=medium\r\n"
      "[Settings]\r\nLife=No\r\nLove=Yes\r\nAnything=\r\n"
      "[Font]\r\nFaceName=Times New Roman\r\nSize=-30\r\nWeight=400\r\nItalic=257\r\nUnderline=0\r\n"
      "Strikethru=1\r\nColor=255\r\n");
  char rate[SaverRateSize];
  ReadRate("Medium", rate, sizeof rate);
  EXPECT_EQ(IntervalForRate(rate), 10000u);  // letter case ignored
  char keys[CategoryListSize];
  ReadSelectedCategories(keys);
  // "Life=No" and the empty "Anything=" count as selected too, so deselecting a category means
  // removing its key.
  EXPECT_EQ(KeyList(keys), "Life;Love;Anything;");  // every key selects, whatever its value

  LOGFONTA font = {};
  EXPECT_EQ(ReadFontSettings(&font), 255u);
  EXPECT_STREQ(font.lfFaceName, "Times New Roman");
  EXPECT_EQ(font.lfHeight, -30);
  EXPECT_EQ(font.lfWeight, 400);
  // 257 is 0x101 and lfItalic is a single byte, so 1 remains.
  EXPECT_EQ(font.lfItalic, 1);  // the low byte
  EXPECT_EQ(font.lfUnderline, 0);
  EXPECT_EQ(font.lfStrikeOut, 1);
}

TEST(Settings, LongValuesAreCutToTheirBuffers) {
  std::string contents = "[Misc]\r\nRate=" + std::string(200, 'r') + "\r\n[Font]\r\nFaceName=" +
                         std::string(300, 'f') + "\r\n";
  SettingsFile settings(contents.c_str());
  char rate[SaverRateSize];
  ReadRate("Medium", rate, sizeof rate);
  // One byte of the buffer goes to the closing zero, so one character fewer than its size
  // survives.
  EXPECT_EQ(std::string(rate), std::string(SaverRateSize - 1, 'r'));
  // The cut text is no known rate name, and such a rate gets 22000 rather than an error.
  EXPECT_EQ(IntervalForRate(rate), 22000u);
  LOGFONTA font = {};
  ReadFontSettings(&font);
  EXPECT_EQ(std::string(font.lfFaceName), std::string(LF_FACESIZE - 1, 'f'));
}

TEST(Settings, WritesGiveTheFileItsSectionsInOrder) {
  // The old key is there so that the clearing below has something to remove.
  SettingsFile settings("[Settings]\r\nOld=Yes\r\n");
  EXPECT_TRUE(WriteRate("Slow"));
  // Clearing comes before the additions: each addition leaves the keys already there, and a later
  // clearing would take the new ones too.
  EXPECT_TRUE(ClearSelectedCategories());
  EXPECT_TRUE(AddSelectedCategory("Life"));
  EXPECT_TRUE(AddSelectedCategory("Love"));
  LOGFONTA font = {};
  strcpy(font.lfFaceName, "Courier New");
  font.lfHeight = -27;
  font.lfWeight = 700;
  font.lfItalic = 255;
  font.lfUnderline = 1;
  font.lfStrikeOut = 0;
  EXPECT_TRUE(WriteFontSettings(&font, 0x00123456));
  std::string file = settings.Read();
  EXPECT_NE(file.find("Rate=Slow"), std::string::npos) << file;
  EXPECT_EQ(file.find("Old"), std::string::npos) << file;
  EXPECT_NE(file.find("Life=Yes\r\nLove=Yes"), std::string::npos) << file;
  // The flag 255 is stored as the whole byte, not reduced to 1, and the colour goes out in
  // decimal: 0x123456 is 1193046.
  EXPECT_NE(file.find("FaceName=Courier New\r\nSize=-27\r\nWeight=700\r\nItalic=255\r\nUnderline=1\r\n"
                      "Strikethru=0\r\nColor=1193046"),
            std::string::npos)
      << file;
}

TEST(Settings, OnlyStartAtRandomInAnyLetterCaseStartsAtRandom) {
  struct Case { const char* contents; bool random; };
  // The near misses guard both ends of the comparison: "Rand" would pass if a mere beginning were
  // enough, and "Randomly" if only the first six characters counted.
  const Case cases[] = {
    {"[Misc]\r\nStartAt=Random\r\n", true},
    {"[Misc]\r\nstartat=RANDOM\r\n", true},
    {"[Misc]\r\nRate=Fast\r\nStartAt=random\r\n", true},
    {"[Misc]\r\nStartAt=Randomly\r\n", false},
    {"[Misc]\r\nStartAt=Randomrandomrandomrandom\r\n", false},  // longer than its buffer
    {"[Misc]\r\nStartAt=Rand\r\n", false},
    {"[Misc]\r\nStartAt=First\r\n", false},
    {"[Misc]\r\nStartAt=\r\n", false},
    {"[Settings]\r\nStartAt=Random\r\n", false},  // another section's key
    {"[Misc]\r\nRate=Fast\r\n", false},
    {nullptr, false},
  };
  for (const Case& c : cases) {
    SettingsFile settings(c.contents);
    EXPECT_EQ(ReadStartAtRandom(), c.random) << (c.contents ? c.contents : "no file");
  }
}

TEST(Settings, StartAtRandomIsWrittenAndRemovedLeavingTheRestOfMisc) {
  SettingsFile settings("[Misc]\r\nRate=Slow\r\nStartAt=First\r\n");
  EXPECT_TRUE(WriteStartAtRandom(true));
  // The old "First" is replaced, not joined by a second StartAt line.
  EXPECT_EQ(settings.Section("Misc"), (std::vector<std::string>{"Rate=Slow", "StartAt=Random"}));
  EXPECT_TRUE(ReadStartAtRandom());
  EXPECT_TRUE(WriteStartAtRandom(false));
  // Switching off deletes the key instead of storing another value, so the section returns to its
  // other lines.
  EXPECT_EQ(settings.Section("Misc"), std::vector<std::string>{"Rate=Slow"});
  EXPECT_FALSE(ReadStartAtRandom());
  EXPECT_TRUE(WriteStartAtRandom(false));  // removing a key that is not there
  EXPECT_EQ(settings.Section("Misc"), std::vector<std::string>{"Rate=Slow"});
}

}  // namespace
