// Where a run begins when it starts at random: a selected category, and a line of its
// file found from a byte of it. No platform calls here, so tests can state the rules
// as tables.
#pragma once
#include <stddef.h>
#include <stdint.h>

// One of count indices (count at least 1), each as likely as the others: the remainder
// of a 64-bit random number, whose bias is below count / 2^64.
int RandomCategoryIndex(uint64_t random, int count);

// The key of a key list (names ended by zero bytes, the list by an empty name) that a
// random number picks, each key as likely as the others; nullptr for an empty list.
const char* RandomCategory(const char* keys, uint64_t random);

// How far the bytes are looked through for the line to begin at (a few milliseconds'
// reading). A file's lines are quotations far shorter than this; a stretch without a
// line end (a binary file, a hole of zeros) sends the run to the first line instead.
const int LongestSkippedLine = 1024 * 1024;

// Where to look in a file of size bytes for the line a run begins at, for a random number.
//
// The random byte is one of the file's size bytes. If it is the first byte of a line
// the run begins at that line, otherwise at the start of the line after it; when there
// is no line after it, or its line end is not within LongestSkippedLine, at the first
// line. The search therefore starts one byte before the random byte and passes over
// the rest of that line, through its line feed (which also ends CR LF); the first byte
// of the file needs nothing passed over. Every line is thus picked by the bytes of the
// line before it, the first by those of the last: a line's chance is the length of the
// line before it over the size, about the same for all in a file of lines of about the
// same length, and none is left out. An empty file is looked at from its start.
struct LinePlace {
  uint64_t offset;     // where the search starts
  bool skipToLineEnd;  // whether it passes over the rest of a line first
};
LinePlace RandomLinePlace(uint64_t random, uint64_t size);

// The search through a file's bytes from a place, fed piece by piece as they are read:
// past the rest of the line (when the place asks for it), then past empty lines ("\n"
// or "\r\n", each a black interval), to the first byte of a line to show. The bytes
// are the file's own; a 0x1A ends the data, as it does for the text-mode read.
struct LineSearch {
  bool inLine;       // the rest of the place's line is still being passed over
  bool afterReturn;  // the last byte was a CR at the start of a line
  uint64_t seen;     // bytes looked at so far
};
enum LineSearchResult { LineSearchFound, LineSearchGoOn, LineSearchNoLine };
LineSearch StartLineSearch(LinePlace place);
// Looks at count more bytes. LineSearchFound gives in start how far from the place the
// line begins; LineSearchGoOn asks for more bytes (at the end of the file there is no
// line); LineSearchNoLine says that the data ends or the line is out of reach first.
LineSearchResult ContinueLineSearch(LineSearch* search, const char* bytes, size_t count, uint64_t* start);
