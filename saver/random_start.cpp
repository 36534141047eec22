#include "random_start.h"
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
