/*
 * Compares texts byte by byte, whatever the locale.
 */
#include "text.h"

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldCase(*a) != FoldCase(*b)) return false;
  // Both must end together: "ab" differs from "abc".
  return *a == *b;
}
