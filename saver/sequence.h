// The quotation sequencer: the lines of each selected category in file order, the
// next category's name between categories, round and round.
#pragma once
#include "categories.h"
#include "lines.h"
#include "utf8.h"

// The file of the current category; written only by SetCurrentCategory and EndSequence.
extern char CurrentDataPath[PathSize];

// Makes name the current category: CurrentDataPath names its file beside the module,
// or is empty when that path cannot be built (the category is then a missing file).
void SetCurrentCategory(const char* name);

// Steps the sequence once. Returns true with the text to show (a piece of a line, or the
// next category's title) in line and how to show it in encoding, false when nothing can be shown.
bool AdvanceSequence(char (&line)[LineBufferSize], TextEncoding* encoding);

// Closes the open category and forgets where the sequence was.
void EndSequence();
