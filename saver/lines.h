// How the saver reads a category file's lines. No platform calls: the category
// checker models the same read.
#pragma once

// A line is read in pieces of at most 255 bytes, the line end counted, each ended by
// a zero byte: a longer line is shown piece by piece on successive ticks.
const int LineBufferSize = 256;
const int PieceSize = LineBufferSize - 1;
// The text-mode read ends a file's data at this byte, as MS-DOS editors ended their files.
const char EndOfData = 0x1A;
