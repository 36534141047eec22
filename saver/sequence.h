// The quotation sequencer: the lines of each selected category in file order, the
// next category's name between categories, round and round.
#pragma once
#include "categories.h"

extern char CurrentDataPath[PathSize];

// Fills directory with the running module's drive and directory, trailing backslash
// included. Returns false when the module's path cannot be had.
bool GetModuleDirectory(char (&directory)[PathSize]);

// Steps the sequence once. Returns true with the text to show (a line, or the next
// category's title) in line, false when nothing can be shown.
bool AdvanceSequence(char (&line)[CategoryNameSize]);

// Closes the open category and forgets where the sequence was.
void EndSequence();
