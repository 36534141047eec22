// The sequencer stepped directly, over category files written by each test.
#include "frame/screensaver.h"
#include "saver/sequence.h"
#include "read_cases.h"
#include "support.h"
#include <gtest/gtest.h>

namespace {

// What the next ticks show: a line or a title, or "(nothing)" when nothing can be drawn;
// encodings, when given, receives how each is shown.
std::vector<std::string> Ticks(int count, std::vector<TextEncoding>* encodings = nullptr) {
  std::vector<std::string> shown;
  for (int i = 0; i < count; ++i) {
    char line[LineBufferSize];
    TextEncoding encoding;
    shown.push_back(AdvanceSequence(line, &encoding) ? std::string(line) : "(nothing)");
    if (encodings) encodings->push_back(encoding);
  }
  return shown;
}

class Sequence : public testing::Test {
 protected:
  void TearDown() override { EndSequence(); }
  ModuleFolder folder;
};

using Lines = std::vector<std::string>;

TEST_F(Sequence, CategoriesFollowInSettingsOrderWithTitlesBetweenAndABlackIntervalBeforeTheFirstAgain) {
  folder.WriteCategory("A", "a1|X\r\na2|Y\r\n");
  folder.WriteCategory("B", "b1\r\n");
  folder.WriteCategory("C", "c1\n");
  SettingsFile settings("[Settings]\r\nA=Yes\r\nB=Yes\r\nC=No\r\n");
  EXPECT_EQ(Ticks(9), (Lines{"a1|X\n", "a2|Y\n", "B", "b1\n", "C", "c1\n", "", "a1|X\n", "a2|Y\n"}));
}

TEST_F(Sequence, CategoryRemovedWhileRunningContinuesWithTheFirstAfterABlackInterval) {
  folder.WriteCategory("A", "a1\n");
  folder.WriteCategory("B", "b1\n");
  folder.WriteCategory("C", "c1\n");
  SettingsFile settings("[Settings]\r\nA=Yes\r\nB=Yes\r\n");
  EXPECT_EQ(Ticks(3), (Lines{"a1\n", "B", "b1\n"}));
  settings.Replace("[Settings]\r\nC=Yes\r\nA=Yes\r\n");
  EXPECT_EQ(Ticks(4), (Lines{"", "c1\n", "A", "a1\n"}));
}

TEST_F(Sequence, MissingFileKeepsItsTitleForTheRestOfTheRun) {
  folder.WriteCategory("A", "a1\n");
  folder.WriteCategory("C", "c1\n");
  SettingsFile settings("[Settings]\r\nA=Yes\r\nMissing=Yes\r\nC=Yes\r\n");
  EXPECT_EQ(Ticks(5), (Lines{"a1\n", "Missing", "(nothing)", "(nothing)", "(nothing)"}));
}

TEST_F(Sequence, FileThatAppearsLaterIsShownFromItsFirstLine) {
  SettingsFile settings("[Settings]\r\nLate=Yes\r\n");
  EXPECT_EQ(Ticks(2), (Lines{"(nothing)", "(nothing)"}));
  folder.WriteCategory("Late", "first\n");
  EXPECT_EQ(Ticks(2), (Lines{"first\n", ""}));
}

TEST_F(Sequence, NothingSelectedOrNoSettingsFileShowsNothing) {
  folder.WriteCategory("A", "a1\n");
  SettingsFile settings(nullptr);
  EXPECT_EQ(Ticks(3), (Lines{"(nothing)", "(nothing)", "(nothing)"}));
}

TEST_F(Sequence, TextModeReadingOfLines) {
  SettingsFile settings("[Settings]\r\nA=Yes\r\n");
  for (const ReadCase& c : ReadCases) {
    folder.WriteCategory("A", c.bytes);
    // With one category, its end is the black interval before it starts again.
    Lines expected = c.pieces;
    expected.push_back("");
    std::vector<TextEncoding> encodings;
    EXPECT_EQ(Ticks(static_cast<int>(expected.size()), &encodings), expected) << c.what;
    // Each piece is shown as the rule has it, and the title as ever.
    for (size_t i = 0; i < encodings.size() && i < expected.size(); ++i) {
      size_t unused;
      EXPECT_EQ(encodings[i], DecodePiece(expected[i].data(), expected[i].size(), nullptr, 0, &unused)) << c.what;
    }
    EndSequence();
  }
}

TEST_F(Sequence, TitleIsANameInTheCodePageEvenWhenItsBytesWouldBeUtf8) {
  folder.WriteCategory("A", "Caf\xC3\xA9|Zo\xC3\xAB\r\n");
  folder.WriteCategory("Caf\xC3\xA9", "plain\r\n");
  SettingsFile settings("[Settings]\r\nA=Yes\r\nCaf\xC3\xA9=Yes\r\n");
  std::vector<TextEncoding> encodings;
  EXPECT_EQ(Ticks(3, &encodings), (Lines{"Caf\xC3\xA9|Zo\xC3\xAB\n", "Caf\xC3\xA9", "plain\n"}));
  EXPECT_EQ(encodings, (std::vector<TextEncoding>{TextEncodingUtf8, TextEncodingAnsi, TextEncodingAnsi}));
}

TEST_F(Sequence, KeysThatAreNotPlainNamesAreNeverOpened) {
  // A category file one folder up must stay out of reach of the settings, and so must a device.
  std::string parent = folder.Directory().substr(0, folder.Directory().find_last_of('\\', folder.Directory().size() - 2) + 1);
  ASSERT_TRUE(WriteFileBytes(parent + "Outside.qdt", "outside\n"));
  folder.WriteCategory("A", "a1\n");
  const char* keys[] = {"..\\Outside", "../Outside", "C:Outside", ".", "..", "sub\\A", "NUL", "nul.txt", "CON"};
  for (const char* key : keys) {
    std::string contents = std::string("[Settings]\r\n") + key + "=Yes\r\n";
    SettingsFile settings(contents.c_str());
    EXPECT_EQ(Ticks(2), (Lines{"(nothing)", "(nothing)"})) << key;
    EndSequence();
    // After a good category, the bad one is a missing file: its title, then nothing.
    contents = std::string("[Settings]\r\nA=Yes\r\n") + key + "=Yes\r\n";
    settings.Replace(contents.c_str());
    EXPECT_EQ(Ticks(4), (Lines{"a1\n", key, "(nothing)", "(nothing)"})) << key;
    EndSequence();
  }
  DeleteFileA((parent + "Outside.qdt").c_str());
}

TEST_F(Sequence, CategoryDeletedWhileShownIsShownToWhereItWasReadAndIsThenMissing) {
  folder.WriteCategory("A", "a1\na2\na3\n");
  SettingsFile settings("[Settings]\r\nA=Yes\r\n");
  EXPECT_EQ(Ticks(1), (Lines{"a1\n"}));
  EXPECT_TRUE(DeleteFileA((folder.Directory() + "A.qdt").c_str())) << "the saver keeps the user from deleting it";
  EXPECT_EQ(Ticks(4), (Lines{"a2\n", "a3\n", "", "(nothing)"}));
}

TEST_F(Sequence, PathLongerThanTheBufferIsAMissingFileNotATruncatedOne) {
  size_t room = PathSize - 1 - folder.Directory().size() - 4;  // characters left for a name
  std::string tooLong(room + 1, 'f');
  // Cut to the buffer, the long name's path would name this file.
  folder.WriteFile(tooLong + ".qd", "truncated\n");
  folder.WriteCategory("A", "a1\n");
  std::string contents = "[Settings]\r\nA=Yes\r\n" + tooLong + "=Yes\r\n";
  SettingsFile settings(contents.c_str());
  EXPECT_EQ(Ticks(3), (Lines{"a1\n", tooLong, "(nothing)"}));
}

TEST_F(Sequence, ACategoryWhosePathCannotBeHadLeavesNoEarlierPathBehind) {
  SetCurrentCategory("A");
  EXPECT_EQ(std::string(CurrentDataPath), folder.Directory() + "A.qdt");
  HINSTANCE module = SaverInstance;
  SaverInstance = reinterpret_cast<HINSTANCE>(1);  // no module: its directory cannot be had
  SetCurrentCategory("B");
  SaverInstance = module;
  EXPECT_STREQ(CurrentDataPath, "");
}

}  // namespace
