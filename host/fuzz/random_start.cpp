// The random start over any numbers and key lists: the place lies inside the file and
// is the random byte, or the byte before it with the line end still to read; the key
// picked is the remainder's key of the list, so every key can be picked.
#include "fuzz.h"
#include "saver/random_start.h"
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  uint64_t random = input.ConsumeIntegral<uint64_t>();
  uint64_t fileSize = input.ConsumeIntegral<uint64_t>();
  std::string bytes = input.ConsumeRemainingBytesAsString();

  LinePlace place = RandomLinePlace(random, fileSize);
  if (fileSize == 0) {
    REQUIRE(place.offset == 0 && !place.skipToLineEnd);
  } else {
    uint64_t byte = random % fileSize;
    REQUIRE(place.offset < fileSize);
    REQUIRE(place.skipToLineEnd == (byte != 0));
    REQUIRE(place.offset + (place.skipToLineEnd ? 1 : 0) == byte);
  }

  std::vector<char> keys(bytes.begin(), bytes.end());
  keys.push_back('\0');
  keys.push_back('\0');
  std::vector<const char*> names;
  for (const char* key = keys.data(); *key; key += strlen(key) + 1) names.push_back(key);
  const char* picked = RandomCategory(keys.data(), random);
  if (names.empty()) {
    REQUIRE(picked == nullptr);
  } else {
    int count = static_cast<int>(names.size());
    int index = RandomCategoryIndex(random, count);
    REQUIRE(index >= 0 && index < count);
    REQUIRE(static_cast<uint64_t>(index) == random % static_cast<uint64_t>(count));
    REQUIRE(picked == names[static_cast<size_t>(index)]);
  }
  return 0;
}
