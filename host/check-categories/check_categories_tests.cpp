// The category checker run on small files written here, one finding each.
#include "category_rules.h"
#include "checker.h"
#include "tests/read_cases.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <filesystem>
#include <fstream>

namespace {

// Gives each test a folder of its own: GoogleTest builds a new fixture object per test, SetUp
// makes the folder, and TearDown removes it with everything Write put there.
class CheckerFolder : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp puts the unique name over the
    // six X's in place.
    char pattern[] = "/tmp/check-categories-XXXXXX";
    // A failure here leaves SetUp at once, and GoogleTest then skips the test body, so no test
    // runs without its folder.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string path = folder + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the checker opens the path. Binary mode keeps CR LF and 0x1A as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string folder;
};

// One file and what the checker must say of it. The file is really written under this name, so the
// name is input to the name rules just as bytes is to the text rules.
struct Case {
  std::string name;
  // A std::string, because it can hold a NUL. Zero.qdt has to give its length, 3 + 1 + 3 + 2 + 2 =
  // 11, or the text would stop at the NUL.
  std::string bytes;
  const char* report;  // each line as it follows the path
  int exitCode;
};

// Must stay above Cases: both are initialised at run time in the order they are defined, and Cases
// copies from this string.
const std::string Letters255(255, 'a');

// Several rows sit on either side of a limit. In Fits.qdt 254 letters and the LF make 255, one
// piece; in EndsEmpty.qdt 255 and the LF make 256, so the second piece is only the LF. In
// LongUtf8.qdt 254 letters leave one byte for a two-byte character, which moves whole to the
// second piece. For names, 20 characters of install folder + 235 + 4 of extension make 259, which
// still passes; 236 is one too many. Literals are split after "\xBF" where "Caf" follows, since
// the hex escape would take in those letters as digits.
const Case Cases[] = {
  {"Clean.qdt", "Fortune favours the bold.|Terence\r\nA saying without an attribution\n"
                "Caf\xE9 cr\xE8me \x93quoted\x94|Anonymous",
   ": clean\n", CheckClean},
  {"Long.qdt", std::string(300, 'a') + "\r\n",
   ":1: 300 characters: shown in 2 pieces, one per interval (a piece holds 255 characters, the line end counted)\n",
   CheckFoundSomething},
  {"Fits.qdt", std::string(254, 'a') + "\r\n" + Letters255, ": clean\n", CheckClean},
  {"EndsEmpty.qdt", Letters255 + "\r\nNext|B\r\n",
   ":1: 255 characters: shown in 2 pieces, one per interval (a piece holds 255 characters, the line end counted); "
   "the last piece is only the line end, a black interval\n",
   CheckFoundSomething},
  {"Three.qdt", "Saying|Author|a remark\r\nA||B\r\nA|B|\r\n",
   ":1: more than one \"|\": \"a remark\" is not shown\n", CheckFoundSomething},
  {"Stop.qdt", "One|A\r\n\x1ATwo|B\r\n",
   ":2: a byte 0x1A ends the category here: nothing after it is shown\n", CheckFoundSomething},
  {"DosEnd.qdt", "One|A\r\n\x1A", ": clean\n", CheckClean},
  {"Mac.qdt", "One|A\rTwo\r\nThree\r\r\n",
   ":1: a CR without a LF: it does not end the line, and the text on both sides is shown as one\n",
   CheckFoundSomething},
  {"Undefined.qdt", "One\r\nTwo \x81 and \x9D|A\r\n",
   ":2: the bytes 0x81, 0x9D are no character in Windows-1252\n", CheckFoundSomething},
  {"Marked.qdt", "\xEF\xBB\xBFOne|A\r\n", ": clean\n", CheckClean},
  {"Unicode.qdt", "One|A\r\nCaf\xC3\xA9 cr\xC3\xA8me|B\r\n", ": clean\n", CheckClean},
  {"Typographic.qdt", "\xEF\xBB\xBF" "Caf\xC3\xA9 society \xE2\x80\x94 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D|Zo\xC3\xAB\r\n"
                      "\xF0\x9F\x98\x80|\xCE\xA9\r\n",
   ": clean\n", CheckClean},
  {"Mixed.qdt", "One|A\r\nCaf\xC3\xA9|B\r\nCaf\xE9|C\r\nPlain|D\r\nNa\xEFve|E\r\n",
   ":3: read in the ANSI code page, Windows-1252, while line 2 is UTF-8: a file in one of the two shows as it was "
   "written\n"
   ":5: read in the ANSI code page, Windows-1252, while line 2 is UTF-8: a file in one of the two shows as it was "
   "written\n",
   CheckFoundSomething},
  {"MarkedAnsi.qdt", "\xEF\xBB\xBF" "Caf\xE9|C\r\n",
   ":1: read in the ANSI code page, Windows-1252, while its mark says UTF-8: a file in one of the two shows as it "
   "was written\n",
   CheckFoundSomething},
  {"HalfUtf8.qdt", "Caf\xC3\xA9 \xE9t\xE9 cr\xC3\xA8me|A\r\n",
   ":1: UTF-8 text on a line that is not all UTF-8, so read in Windows-1252: \"\xC3\xA9\" is shown as "
   "\"\xC3\x83\xC2\xA9\", and 1 more like it on this line\n",
   CheckFoundSomething},
  {"LongUtf8.qdt", Letters255.substr(1) + "\xC3\xA9" + std::string(50, 'b') + "\r\n",
   ":1: 306 bytes of UTF-8, 305 characters: shown in 2 pieces, one per interval (a piece holds 255 bytes, the "
   "line end counted, and ends before a character that would not fit)\n",
   CheckFoundSomething},
  {"HiddenUtf8.qdt", "Q|A|Zo\xC3\xAB na\xC3\xAFve\r\n",
   ":1: more than one \"|\": \"Zo\xC3\xAB na\xC3\xAFve\" is not shown\n", CheckFoundSomething},
  {"Gap.qdt", "One|A\r\n\r\n|\r\nTwo|B\r\n",
   ":2: shows nothing: a black screen for one interval\n"
   ":3: shows nothing: a black screen for one interval\n",
   CheckFoundSomething},
  {"Zero.qdt", std::string("One\0Two|A\r\n", 11), ":1: a NUL byte: the rest of the line is not shown\n",
   CheckFoundSomething},
  {"notes.txt", "One|A\r\n",
   ": the name does not end in \".qdt\": the saver does not know it for a category\n", CheckFoundSomething},
  {".qdt", "One|A\r\n", ": the category name is empty\n", CheckFoundSomething},
  {"A=B.qdt", "One|A\r\n",
   ": the settings file cannot hold the name as a key (an \"=\", a leading \";\" or \"[\", or a blank at either "
   "end): once selected, the category is never shown\n",
   CheckFoundSomething},
  {";Notes.qdt", "One|A\r\n",
   ": the settings file cannot hold the name as a key (an \"=\", a leading \";\" or \"[\", or a blank at either "
   "end): once selected, the category is never shown\n",
   CheckFoundSomething},
  {"\xCE\xA9mega.qdt", "One|A\r\n",
   ": the name holds \"\xCE\xA9\", which Windows-1252 does not have: the saver cannot open the file\n",
   CheckFoundSomething},
  {"Caf\xC3\xA9.qdt", "One|A\r\n", ": clean\n", CheckClean},
  {"Con.qdt", "One|A\r\n", ": Windows keeps the name \"Con\" for a device\n", CheckFoundSomething},
  {"Why?.qdt", "One|A\r\n",
   ": the name holds a character that Windows does not allow in a file name (< > \" | ? * or a control "
   "character)\n",
   CheckFoundSomething},
  {std::string(235, 'n') + ".qdt", "One|A\r\n", ": clean\n", CheckClean},
  {std::string(236, 'n') + ".qdt", "One|A\r\n",
   ": the category name is too long: in C:\\Windows\\SysWOW64\\ the path would pass 259 characters "
   "and the saver cannot open it\n",
   CheckFoundSomething},
};

// Builds the expected report by putting path before each line, so the two lines of Mixed.qdt each
// get it.
std::string AfterPath(const std::string& path, const std::string& lines) {
  std::string report;
  // The LF is copied along with its line, and the loop stops when no LF is left, so a tail without
  // one is lost.
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
    report += path + lines.substr(start, end - start + 1);
  return report;
}

TEST_F(CheckerFolder, EachFindingIsReportedWithItsLineAndTheExitCodeSaysSo) {
  for (const Case& c : Cases) {
    std::string path = Write(c.name, c.bytes);
    std::string report;
    // Files of earlier rows are still in the folder, but only this path is passed, and report
    // starts empty for each row.
    int code = CheckCategoryFiles({path}, report);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the name printed
    // with it tells which row failed.
    EXPECT_EQ(report, AfterPath(path, c.report)) << c.name;
    EXPECT_EQ(code, c.exitCode) << c.name;
  }
}

TEST_F(CheckerFolder, EveryFileIsReportedInTurnAndTheWorstExitCodeWins) {
  std::string clean = Write("Clean.qdt", "One|A\r\n");
  std::string bad = Write("Bad.txt", "\r\n");
  // Only the path is formed and nothing is written there, which makes the read fail.
  std::string missing = folder + "/Missing.qdt";
  std::string report;
  // The unreadable file decides the exit code, yet the clean file and the one with findings must
  // still be reported, in the order passed.
  EXPECT_EQ(CheckCategoryFiles({clean, bad, missing}, report), CheckCouldNotRead);
  EXPECT_EQ(report, clean + ": clean\n" +
                        bad + ": the name does not end in \".qdt\": the saver does not know it for a category\n" +
                        bad + ":1: shows nothing: a black screen for one interval\n" +
                        missing + ": cannot be read\n");
}

TEST(ReadLikeTheSaver, GivesThePiecesTheSaverReads) {
  for (const ReadCase& c : ReadCases) {
    // Joins the pieces of all lines into one list to match c.pieces, so where a line ends shows
    // only in the LF its last piece carries.
    std::vector<std::string> pieces;
    for (const SaverLine& line : ReadLikeTheSaver(c.bytes))
      pieces.insert(pieces.end(), line.pieces.begin(), line.pieces.end());
    EXPECT_EQ(pieces, c.pieces) << c.what;
  }
}

}  // namespace
