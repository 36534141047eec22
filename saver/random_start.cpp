#include "random_start.h"
#include "lines.h"
#include <string.h>

int RandomCategoryIndex(uint64_t random, int count) {
  if (count <= 1) return 0;
  return static_cast<int>(random % static_cast<uint64_t>(count));
}

const char* RandomCategory(const char* keys, uint64_t random) {
  int count = 0;
  for (const char* key = keys; *key; key += strlen(key) + 1) ++count;
  if (count == 0) return nullptr;
  const char* key = keys;
  for (int index = RandomCategoryIndex(random, count); index > 0; --index) key += strlen(key) + 1;
  return key;
}

LinePlace RandomLinePlace(uint64_t random, uint64_t size) {
  if (size == 0) return {0, false};
  uint64_t byte = random % size;
  if (byte == 0) return {0, false};
  return {byte - 1, true};
}

LineSearch StartLineSearch(LinePlace place) { return {place.skipToLineEnd, false, 0}; }

LineSearchResult ContinueLineSearch(LineSearch* search, const char* bytes, size_t count, uint64_t* start) {
  for (size_t i = 0; i < count; ++i, ++search->seen) {
    if (search->seen >= static_cast<uint64_t>(LongestSkippedLine) || bytes[i] == EndOfData) return LineSearchNoLine;
    char c = bytes[i];
    if (search->inLine) {
      search->inLine = c != '\n';
    } else if (search->afterReturn && c != '\n') {
      // A lone CR is text: the line begins with it.
      *start = search->seen - 1;
      return LineSearchFound;
    } else if (c == '\r') {
      search->afterReturn = true;
    } else if (c == '\n') {
      search->afterReturn = false;
    } else {
      *start = search->seen;
      return LineSearchFound;
    }
  }
  return LineSearchGoOn;
}
