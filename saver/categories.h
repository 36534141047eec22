// Category files: one "<name>.qdt" per category in the module's directory.
// No platform calls here, so tests can state the rules as tables.
#pragma once

const int PathSize = 260;          // MAX_PATH: a path of at most 259 characters
const int CategoryNameSize = 256;  // a name of at most 255 characters

// A name that can only name a file in the module's directory: no directory
// separators or drive, not "." or "..", not a device such as "NUL" or "COM1", at most
// 255 characters. Empty is allowed: with nothing selected the path names ".qdt".
bool IsPlainCategoryName(const char* name);

// A name the system keeps for a device whatever extension and blanks follow it:
// "COM1.qdt" is the serial port, whose read can wait forever.
bool IsDeviceName(const char* name);

// directory (with its trailing backslash) + name + ".qdt". Returns false, leaving
// path empty, when the name is not plain or the path would not fit.
bool BuildCategoryPath(char (&path)[PathSize], const char* directory, const char* name);

// The base name of a path: no directory, no extension. Returns false when the name
// is longer than 255 characters and had to be cut to the buffer.
bool CategoryNameFromPath(const char* path, char (&name)[CategoryNameSize]);

// The next category after current in a key list (names ended by zero bytes, the list by
// an empty name). name is what to open; title is what to show for one interval: the
// new name when current was found before the last key, otherwise "" and name is the
// first key (or "" for an empty list).
struct CategoryStep {
  const char* name;
  const char* title;
};
CategoryStep NextCategory(const char* keys, const char* current);
