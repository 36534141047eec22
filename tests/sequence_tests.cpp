// The sequencer stepped directly, over category files written by each test.
#include "frame/screensaver.h"
#include "saver/sequence.h"
#include "read_cases.h"
#include "support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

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

// What a run shows from the first line of the first category on, in order: lines and,
// between categories, titles (a run never begins with one).
struct Round {
  Lines shown;
  std::set<std::string> titles;
  bool cycles;  // whether it comes round to the first line again
  int IndexOfLine(const std::string& text) const {
    if (titles.count(text)) return -1;
    auto found = std::find(shown.begin(), shown.end(), text);
    return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
  }
  // What count ticks show from index on.
  Lines From(int index, size_t count) const {
    Lines lines;
    for (size_t i = static_cast<size_t>(index); lines.size() < count; ++i)
      lines.push_back(i < shown.size() ? shown[i] : cycles ? shown[i % shown.size()] : "(nothing)");
    return lines;
  }
};

// Starts the run again and again; each start must begin at a whole line of the round and
// go on in the round's order. Returns the lines the starts began with.
std::set<std::string> StartRepeatedly(const Round& round, int starts) {
  std::set<std::string> first;
  for (int i = 0; i < starts; ++i) {
    Lines shown = Ticks(static_cast<int>(round.shown.size()) + 1);
    EndSequence();
    int index = round.IndexOfLine(shown[0]);
    EXPECT_NE(index, -1) << "start " << i << " began with '" << shown[0] << "'";
    if (index == -1) break;
    EXPECT_EQ(shown, round.From(index, shown.size())) << "start " << i;
    first.insert(shown[0]);
  }
  return first;
}

TEST_F(Sequence, RandomStartsBeginAtWholeLinesOfEveryCategoryAndGoOnInOrder) {
  folder.WriteCategory("A", "Alpha 1|A\r\nAlpha 2|A\r\nAlpha 3|A\r\nAlpha 4|A\r\n");
  folder.WriteCategory("B", "Beta 1|B\nBeta 2|B\nBeta 3|B\nBeta 4|B");  // no line end at the end
  SettingsFile settings("[Misc]\r\nStartAt=random\r\n[Settings]\r\nA=Yes\r\nB=Yes\r\n");
  Round round = {{"Alpha 1|A\n", "Alpha 2|A\n", "Alpha 3|A\n", "Alpha 4|A\n", "B", "Beta 1|B\n", "Beta 2|B\n",
                  "Beta 3|B\n", "Beta 4|B", ""},
                 {"B", ""}, true};
  // Each of the eight lines has a chance of about one in eight: all show within 300 starts
  // but for a chance below one in 10^16.
  std::set<std::string> first = StartRepeatedly(round, 300);
  EXPECT_EQ(first, (std::set<std::string>{"Alpha 1|A\n", "Alpha 2|A\n", "Alpha 3|A\n", "Alpha 4|A\n", "Beta 1|B\n",
                                          "Beta 2|B\n", "Beta 3|B\n", "Beta 4|B"}));
}

TEST_F(Sequence, RandomStartOnACategoryThatCannotBeShownBeginsAtTheFirstLineOfTheFirst) {
  folder.WriteCategory("A", "a1\na2\na3\n");
  folder.WriteCategory("Empty", "");
  folder.WriteCategory("EndOfData", "\x1A" "after the end\n");
  folder.WriteCategory("Blank", "\n\r\n\n");
  ASSERT_TRUE(CreateDirectoryA((folder.Directory() + "Folder.qdt").c_str(), nullptr));
  // Each start picks one of the six; any but A begins as a start without the option does.
  SettingsFile settings(
      "[Misc]\r\nStartAt=Random\r\n[Settings]\r\nA=Yes\r\nGone=Yes\r\nEmpty=Yes\r\nEndOfData=Yes\r\n"
      "Folder=Yes\r\nBlank=Yes\r\n");
  Round round = {{"a1\n", "a2\n", "a3\n", "Gone"}, {"Gone"}, false};
  StartRepeatedly(round, 100);
}

TEST_F(Sequence, RandomStartBeginsAtALineToShowNeverAtAnEmptyOneOrTheUtf8Mark) {
  struct Case { std::string file; std::set<std::string> first; };
  // Each line has a chance of at least one in six: all show within 100 starts but for a
  // chance below one in 10^7.
  const Case cases[] = {
    {"\n\nfirst\n\n\r\n\nsecond\n\n", {"first\n", "second\n"}},
    {"\xEF\xBB\xBF" "first\nsecond\n", {"first\n", "second\n"}},
  };
  SettingsFile settings("[Misc]\r\nStartAt=Random\r\n[Settings]\r\nA=Yes\r\n");
  for (const Case& c : cases) {
    folder.WriteCategory("A", c.file);
    std::set<std::string> first;
    for (int start = 0; start < 100; ++start) {
      first.insert(Ticks(1)[0]);
      EndSequence();
    }
    EXPECT_EQ(first, c.first) << c.file;
  }
}

TEST_F(Sequence, StartAtAnythingButRandomBeginsAtTheFirstLineOfTheFirstCategory) {
  folder.WriteCategory("A", "a1\na2\na3\n");
  folder.WriteCategory("B", "b1\nb2\n");
  for (const char* misc : {"", "StartAt=First\r\n", "StartAt=Randomly\r\n", "StartAt=\r\n"}) {
    std::string contents = std::string("[Misc]\r\n") + misc + "[Settings]\r\nA=Yes\r\nB=Yes\r\n";
    SettingsFile settings(contents.c_str());
    for (int start = 0; start < 10; ++start) {
      EXPECT_EQ(Ticks(4), (Lines{"a1\n", "a2\n", "a3\n", "B"})) << misc;
      EndSequence();
    }
  }
}

}  // namespace
