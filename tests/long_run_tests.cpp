// Long runs: a soak of the real Verbolux.SCR, and a category of a gibibyte.
#include "saver/sequence.h"
#include "saver_process.h"
#include "support.h"
#include <gtest/gtest.h>
#include <psapi.h>
#include <algorithm>
#include <set>

namespace {

// All three fit a 32-bit size_t. GiB is 2^30, and products beyond it, such as file offsets, are
// kept in uint64_t below.
const size_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB;
// Far below what any leak worth the name adds over these runs: two fonts a frame come
// to some 270 bytes a tick, 26 MiB over the soak and 270 KiB over its last thousand ticks.
const size_t Flat = 256 * KiB;

// The memory of this test program, for the tests that call the sequence code directly with no
// saver process. It returns 0 when the query fails, so callers assert that their first reading is
// not 0 before comparing against it.
size_t OwnPrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return 0;
  // PrivateUsage belongs to the extended structure only. Where it is left at zero, the older
  // PagefileUsage stands in for it.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

std::string Lines(const std::string& what, int count, const std::string& end = "\r\n") {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "Line " + std::to_string(i) + " of " + what + "|Author " + std::to_string(i) + end;
  return lines;
}

// Compares the highest reading of the first ten batches with that of the last ten, each batch
// being 100 ticks. Sizes, erases and categories change all the while, so drawing, wrapping and
// file reading all take part.
TEST(LongRun, HundredThousandTicksAcrossCategoriesSizesAndErasesLeaveTheSaversMemoryFlat) {
  ModuleFolder folder;
  folder.WriteCategory("Wisdom", Lines("wisdom, long enough to wrap onto a second line in a small window", 40));
  folder.WriteCategory("Short", "Brevity is the soul of wit.|William Shakespeare\r\n");
  // The first line is 609 bytes with its author and line end, more than one piece of 255 holds. It
  // has no space to wrap at either.
  folder.WriteCategory("Long", std::string(600, 'w') + "|Nobody\r\n" + Lines("a long category", 7));
  // Enabled in the settings like the others, so a file without a single line is among those the
  // saver has to get past.
  folder.WriteCategory("Empty", "");
  SettingsFile settings(
      "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nWisdom=Yes\r\nShort=Yes\r\nLong=Yes\r\nEmpty=Yes\r\n"
      "[Font]\r\nSize=-48\r\nItalic=0\r\nUnderline=1\r\nStrikethru=0\r\nColor=65535\r\n");

  SaverProcess saver(folder.ModulePath(), "/s");
  ASSERT_TRUE(saver.Started());
  HWND window = saver.WaitForWindow();
  ASSERT_NE(window, nullptr);
  const SIZE sizes[] = {{640, 480}, {320, 240}, {1024, 768}, {160, 100}, {500, 700}};
  const int Batches = 1000, TicksPerBatch = 100;
  std::vector<size_t> memory;
  for (int batch = 0; batch < Batches; ++batch) {
    // Five sizes go round, so any ten batches in a row hold each size twice. The first ten and the
    // last ten therefore compare like with like; a number of sizes that does not divide ten would
    // upset that.
    SIZE size = sizes[batch % std::size(sizes)];
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
    InvalidateRect(window, nullptr, TRUE);
    ASSERT_TRUE(SendTicks(window, TicksPerBatch)) << "batch " << batch;
    ASSERT_TRUE(Answers(window)) << "batch " << batch;
    memory.push_back(saver.PrivateBytes());
    // A reading of 0 would slip through the comparison at the end as a very small saver, so it
    // stops the test here.
    ASSERT_NE(memory.back(), 0u);
  }
  // Peaks are compared, not single readings, because memory also moves with the window size and
  // the category on show.
  size_t first = *std::max_element(memory.begin(), memory.begin() + 10);
  size_t last = *std::max_element(memory.end() - 10, memory.end());
  RecordProperty("FirstThousandTicksKiB", static_cast<int>(first / KiB));
  RecordProperty("LastThousandTicksKiB", static_cast<int>(last / KiB));
  // Flat is added to the first figure, not taken from a difference: these are unsigned, and a
  // saver that shrank would wrap round to a huge growth.
  EXPECT_LE(last, first + Flat) << "grew from " << first / KiB << " KiB to " << last / KiB << " KiB";
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

// The font is fixed in full, since one test compares whole frames of the screen. The test counts
// its own ticks, and the slow rate keeps the saver's timer from adding many between them.
const char HugeSettings[] =
    "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nHuge=Yes\r\n"
    "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n";

// Runs the saver twice on the same file name, first with the lines alone, then with the gibibyte.
// Each pass waits for the saver's exit code, so the second file is written only after the first
// saver has ended.
TEST(HugeCategory, GibibyteFileIsShownLineByLineWithTheMemoryOfASmallOne) {
  const int LineCount = 2000;
  std::string lines = Lines("a gibibyte of quotations", LineCount, "\n");
  ModuleFolder folder;
  SettingsFile settings(HugeSettings);
  std::vector<Picture> frames = ReferenceFrames({"Line 1 of a gibibyte of quotations|Author 1",
                                                 "Line 2 of a gibibyte of quotations|Author 2",
                                                 "Line 3 of a gibibyte of quotations|Author 3"});
  // The same lines, alone and at the start of a gibibyte.
  size_t small = 0, huge = 0, deep = 0;
  for (bool gibibyte : {false, true}) {
    if (gibibyte) {
      // Only the two pieces hold text; the rest of the file is a hole of zeros. The last nine
      // bytes start ten before the end, so the size stays exactly a gibibyte.
      ASSERT_TRUE(WriteSparseFile(folder.Directory() + "Huge.qdt", GiB, {{0, lines}, {GiB - 10, "\nThe end\n"}}));
    } else {
      folder.WriteCategory("Huge", lines);
    }
    SaverProcess saver(folder.ModulePath(), "/s");
    ASSERT_TRUE(saver.Started());
    HWND window = saver.WaitForWindow();
    ASSERT_NE(window, nullptr);
    for (size_t i = 0; i < frames.size(); ++i) {
      // The first line is on the screen before any tick, so only the later frames need one.
      if (i > 0) {
        ASSERT_TRUE(SendTicks(window, 1));
      }
      ASSERT_TRUE(ScreenShows(frames[i], "line " + std::to_string(i + 1))) << (gibibyte ? "gibibyte" : "small");
    }
    ASSERT_TRUE(SendTicks(window, 1000));
    (gibibyte ? huge : small) = saver.PrivateBytes();
    if (gibibyte) {
      // Past the lines into the hole, 255 bytes a tick: some 2.5 MB in.
      for (int batch = 0; batch < 100; ++batch) ASSERT_TRUE(SendTicks(window, 100));
      ASSERT_TRUE(Answers(window));
      deep = saver.PrivateBytes();
    }
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(saver.ExitCode(), 0);
  }
  EXPECT_LE(huge, small + Flat) << small / KiB << " KiB with the small file, " << huge / KiB << " KiB with the gibibyte";
  EXPECT_LE(deep, huge + Flat) << huge / KiB << " KiB, then " << deep / KiB << " KiB deeper in";
}

// Drives the sequence in this process, without windows or drawing, because about two million ticks
// are needed to get there.
TEST(HugeCategory, ReadingHalfAGibibyteDeepKeepsTheMemoryFlatAndReachesTheFarLine) {
  ModuleFolder folder;
  SettingsFile settings(HugeSettings);
  const uint64_t farOffset = GiB / 2;
  // A line end just before the far line, so that it comes whole in one piece.
  ASSERT_TRUE(WriteSparseFile(folder.Directory() + "Huge.qdt", GiB,
                              {{0, "The first line|One\n"}, {farOffset - 1, "\nThe far line|Far\n"}}));
  size_t before = OwnPrivateBytes();
  ASSERT_NE(before, 0u);
  char line[LineBufferSize];
  TextEncoding encoding;
  ASSERT_TRUE(AdvanceSequence(line, &encoding));
  EXPECT_STREQ(line, "The first line|One\n");
  size_t most = 0;
  bool reached = false;
  // A piece is at most 255 bytes; the zero bytes of the hole come in whole pieces.
  for (uint64_t ticks = 1; !reached && ticks <= farOffset / 255 + 2; ++ticks) {
    ASSERT_TRUE(AdvanceSequence(line, &encoding));
    reached = strcmp(line, "The far line|Far\n") == 0;
    // One reading for about 16 MB of file, 32 in all, so that measuring does not slow the loop.
    if (ticks % 65536 == 0) most = std::max(most, OwnPrivateBytes());
  }
  EndSequence();
  EXPECT_TRUE(reached) << "the line at " << farOffset / MiB << " MiB was not shown";
  EXPECT_LE(most, before + Flat) << before / KiB << " KiB before the first line, " << most / KiB
                                 << " KiB at most on the way";
}

// HugeSettings with a random start added; the font and rate are the same.
const char RandomHugeSettings[] =
    "[Misc]\r\nRate=Very Slow\r\nStartAt=Random\r\n[Settings]\r\nHuge=Yes\r\n"
    "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n";

// Which line comes first is left to chance, so no reference frame can be compared. The test asks
// only that something is lit, and takes the highest memory of four starts for each file.
TEST(HugeCategory, GibibyteFileStartedAtRandomShowsAFirstFrameWithTheMemoryOfASmallOne) {
  std::string lines = Lines("a gibibyte of quotations", 2000, "\n");
  ModuleFolder folder;
  SettingsFile settings(RandomHugeSettings);
  // Most random bytes of the gibibyte lie in its hole of zeros, whose line end is out of reach.
  size_t small = 0, huge = 0;
  for (bool gibibyte : {false, true}) {
    if (gibibyte) {
      ASSERT_TRUE(WriteSparseFile(folder.Directory() + "Huge.qdt", GiB, {{0, lines}, {GiB - 10, "\nThe end\n"}}));
    } else {
      folder.WriteCategory("Huge", lines);
    }
    for (int start = 0; start < 4; ++start) {
      SaverProcess saver(folder.ModulePath(), "/s");
      ASSERT_TRUE(saver.Started());
      HWND window = saver.WaitForWindow();
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(PumpUntil([] { return LitPixelCount(CaptureScreen()) > 0; }))
          << (gibibyte ? "gibibyte" : "small") << ", start " << start << ": no line is shown";
      ASSERT_TRUE(SendTicks(window, 100));
      // A reference, so that the maximum is kept in the total of the file now under test.
      size_t& most = gibibyte ? huge : small;
      most = std::max(most, saver.PrivateBytes());
      PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
      EXPECT_EQ(saver.ExitCode(), 0);
    }
  }
  RecordProperty("SmallFileKiB", static_cast<int>(small / KiB));
  RecordProperty("GibibyteKiB", static_cast<int>(huge / KiB));
  EXPECT_LE(huge, small + Flat) << small / KiB << " KiB with the small file, " << huge / KiB << " KiB with the gibibyte";
}

TEST(HugeCategory, RandomStartsReachLinesDeepInAGibibyteWithTheMemoryFlat) {
  // A line every half mebibyte, its zero bytes running on to the next one's line end:
  // every byte of the file lies in a line whose line end is within reach.
  const uint64_t Spacing = 512 * KiB;
  // Island n has its line end at n times Spacing and its text one byte later. That makes 2,048
  // islands, numbered 0 to 2047.
  std::vector<std::pair<uint64_t, std::string>> pieces = {{0, "Island 0|Deep"}};
  for (uint64_t at = Spacing; at < GiB; at += Spacing)
    pieces.push_back({at, "\nIsland " + std::to_string(at / Spacing) + "|Deep"});
  ModuleFolder folder;
  ASSERT_TRUE(WriteSparseFile(folder.Directory() + "Huge.qdt", GiB, pieces));
  SettingsFile settings(RandomHugeSettings);
  size_t before = OwnPrivateBytes();
  ASSERT_NE(before, 0u);
  std::set<int> islands;
  for (int start = 0; start < 8; ++start) {
    char line[LineBufferSize];
    TextEncoding encoding;
    ASSERT_TRUE(AdvanceSequence(line, &encoding));
    // Ends the sequence each time, so that the next AdvanceSequence chooses a start afresh instead
    // of reading on.
    EndSequence();
    // Neither value can come from a good line, so a failed scan also fails the checks below.
    int island = -1;
    char end = '\0';
    // sscanf counts conversions and says nothing of literal text after the last one. Reading the
    // final letter with %c proves the whole tail was there: "Island 7|Deep" gives 7, 'p' and a
    // count of 2, while a line cut after "Dee" gives 1.
    EXPECT_EQ(sscanf(line, "Island %d|Dee%c", &island, &end), 2) << "start " << start << " began with '" << line << "'";
    EXPECT_EQ(end, 'p');
    // No line end is expected, since the zero byte after "Deep" already ends the string.
    EXPECT_EQ(line, "Island " + std::to_string(island) + "|Deep");
    islands.insert(island);
  }
  size_t after = OwnPrivateBytes();
  RecordProperty("BeforeKiB", static_cast<int>(before / KiB));
  RecordProperty("AfterKiB", static_cast<int>(after / KiB));
  // Eight starts at the first line or the same one would be a chance below one in 10^26.
  EXPECT_GT(islands.size(), 1u);
  // The set is in ascending order, so its last element is the deepest island reached.
  EXPECT_GT(*islands.rbegin(), 0);
  EXPECT_LE(after, before + Flat) << before / KiB << " KiB before, " << after / KiB << " KiB after";
}

}  // namespace
