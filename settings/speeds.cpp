#include "speeds.h"

const char* const SpeedNames[SpeedCount] = {"Very Fast", "Fast", "Medium", "Slow", "Very Slow"};

static char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldCase(*a) != FoldCase(*b)) return false;
  return *a == *b;
}

unsigned IntervalForRate(const char* rate) {
  unsigned interval = 2000;
  for (const char* name : SpeedNames) {
    if (EqualIgnoringCase(rate, name)) break;
    interval += 4000;
  }
  return interval;
}
