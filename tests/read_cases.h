// The bytes of a category file and the pieces the saver shows of them, one per tick.
// The sequencer's tests read them through the real text-mode stream and the category
// checker's through its model of that read, so that the two cannot drift apart.
#pragma once
#include <string>
#include <vector>

// Pairs the raw bytes of a file with the strings that reading it must give, in order; an empty
// list means that nothing is read. No expected piece is longer than 255 bytes, and a line end
// within it counts as one LF. The byte strings are built from C literals, which end at the first
// zero byte, so a case containing one would need an explicit length.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> pieces;
};

// One byte per letter in UTF-8 and in Windows-1252, so the count is also what the letters use up
// of a piece's 255 bytes.
inline std::string Letters(size_t count) { return std::string(count, 'x'); }

// Literals are broken after some escapes because a hex escape swallows every hex digit that
// follows, as the "a" of "after" or the "b" after \xA9. Lengths are chosen around the limit: after
// 254 letters a two-byte character would fill bytes 255 and 256, so it moves on whole, and the
// next piece is 2 + 253 letters, leaving 300 - 253 = 47 and the LF. With "Caf\xE9" in front, 4 +
// 250 bytes put \xC3 at byte 255, where it stays.
inline const ReadCase ReadCases[] = {
  {"an empty file", "", {}},
  {"an empty line is a piece of its own", "\nnext\n", {"\n", "next\n"}},
  {"CR LF arrives as LF", "one\r\ntwo\r\n", {"one\n", "two\n"}},
  {"a lone CR stays", "lone\rcr\r\n", {"lone\rcr\n"}},
  {"a CR before CR LF stays", "two\r\r\n", {"two\r\n"}},
  {"a CR at the very end stays", "end\r", {"end\r"}},
  {"the last line needs no line end", "one\nlast", {"one\n", "last"}},
  {"a byte 0x1A ends the data", "before\x1A" "after\r\n", {"before"}},
  {"a 0x1A at a line's start ends the data there", "one\r\n\x1A" "two\r\n", {"one\n"}},
  {"a long line comes in pieces of 255", Letters(600) + "\r\n", {Letters(255), Letters(255), Letters(90) + "\n"}},
  {"CR LF counts as one character of a piece", Letters(254) + "\r\n", {Letters(254) + "\n"}},
  {"a line of 255 leaves its line end for a piece of its own", Letters(255) + "\r\nnext\r\n",
   {Letters(255), "\n", "next\n"}},
  {"a UTF-8 mark at the start is not shown", "\xEF\xBB\xBFOne|A\r\ntwo\r\n", {"One|A\n", "two\n"}},
  {"a mark alone is an empty file", "\xEF\xBB\xBF", {}},
  {"a mark on a later line is shown", "one\n\xEF\xBB\xBFtwo\n", {"one\n", "\xEF\xBB\xBFtwo\n"}},
  {"the first bytes without a mark are the first piece's", "\xEF\xBB\r\nab\n", {"\xEF\xBB\n", "ab\n"}},
  {"after a mark a piece still holds 255 bytes", "\xEF\xBB\xBF" + Letters(300) + "\r\n",
   {Letters(255), Letters(45) + "\n"}},
  {"a two-byte character the buffer would cut starts the next piece", Letters(254) + "\xC3\xA9" "b\r\n",
   {Letters(254), "\xC3\xA9" "b\n"}},
  {"a three-byte character the buffer would cut starts the next piece", Letters(253) + "\xE2\x80\x94z\r\n",
   {Letters(253), "\xE2\x80\x94z\n"}},
  {"a four-byte character the buffer would cut starts the next piece", Letters(254) + "\xF0\x9F\x98\x80\r\n",
   {Letters(254), "\xF0\x9F\x98\x80\n"}},
  {"a character that ends the piece stays in it", Letters(253) + "\xC3\xA9\r\n", {Letters(253) + "\xC3\xA9", "\n"}},
  {"the piece after a moved character holds 255 bytes", Letters(254) + "\xC3\xA9" + Letters(300) + "\r\n",
   {Letters(254), "\xC3\xA9" + Letters(253), Letters(47) + "\n"}},
  {"a Windows-1252 letter at a piece's end stays in it", Letters(254) + "\xE9" "next\r\n",
   {Letters(254) + "\xE9", "next\n"}},
  {"a Windows-1252 line is cut after 255 bytes", "Caf\xE9" + Letters(250) + "\xC3\xA9\r\n",
   {"Caf\xE9" + Letters(250) + "\xC3", "\xA9\n"}},
  {"a character cut short by the line end stays in its piece", Letters(254) + "\xE2\x80\r\nnext\r\n",
   {Letters(254) + "\xE2", "\x80\n", "next\n"}},
  {"a character cut short by the file's end stays in its piece", Letters(254) + "\xE2\x80",
   {Letters(254) + "\xE2", "\x80"}},
  {"a character cut short by a byte 0x1A stays in its piece", Letters(254) + "\xE2\x80\x1A\x94\r\n",
   {Letters(254) + "\xE2", "\x80"}},
};
