// The bytes of a category file and the pieces the saver shows of them, one per tick.
// The sequencer's tests read them through the real text-mode stream and the category
// checker's through its model of that read, so that the two cannot drift apart.
#pragma once
#include <string>
#include <vector>

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> pieces;
};

inline std::string Letters(size_t count) { return std::string(count, 'x'); }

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
};
