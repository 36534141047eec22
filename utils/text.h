// Small text helpers shared by the saver, the dialog and the host tools. No platform
// calls, so the host build takes them too.
#pragma once

// A letter in lower case; every other byte as it is.
char FoldCase(char c);

// Compares two texts without regard to ASCII letter case, like the C runtime's _stricmp.
bool EqualIgnoringCase(const char* a, const char* b);
