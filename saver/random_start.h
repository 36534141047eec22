// Where a run begins when it starts at random: a selected category, and a line of its
// file found from a byte of it. No platform calls here, so tests can state the rules
// as tables.
#pragma once
#include <stdint.h>

// One of count indices (count at least 1), each as likely as the others: the remainder
// of a 64-bit random number, whose bias is below count / 2^64.
int RandomCategoryIndex(uint64_t random, int count);

// The key of a key list (names ended by zero bytes, the list by an empty name) that a
// random number picks, each key as likely as the others; nullptr for an empty list.
const char* RandomCategory(const char* keys, uint64_t random);

// How far the rest of a line is read to find its end (a few milliseconds' reading). A
// file's lines are quotations far shorter than this; a stretch without a line end (a
// binary file, a hole of zeros) sends the run to the first line instead of reading on.
const int LongestSkippedLine = 1024 * 1024;

// Where to place a file of size bytes before reading, for a random number.
//
// The random byte is one of the file's size bytes. If it is the first byte of a line
// the run begins at that line, otherwise at the start of the line after it; when there
// is no line after it, or its line end is not within LongestSkippedLine, at the first
// line. The stream is therefore placed one byte before the random byte and reads on
// through the next line end (a line feed, which also ends CR LF); the first byte of the
// file needs no reading. Every line is thus picked by the bytes of the line before it,
// the first by those of the last: a line's chance is the length of the line before it
// over the size, about the same for all in a file of lines of about the same length,
// and none is left out. An empty file is read from its start.
struct LinePlace {
  uint64_t offset;     // the byte to place the stream at
  bool skipToLineEnd;  // whether to read on through the next line end first
};
LinePlace RandomLinePlace(uint64_t random, uint64_t size);
