// The random start over any numbers, key lists and file bytes: the place lies inside the
// file and is the random byte, or the byte before it with a line's rest to pass over; the
// line found is the same however the bytes come and begins a line that shows something;
// the key picked is the remainder's key of the list, so every key can be picked.
#include "fuzz.h"
#include "saver/random_start.h"
#include <algorithm>
#include <vector>

static const size_t NoLine = SIZE_MAX;

// Where the search from place finds a line in text, fed pieces of pieceSize bytes.
static size_t FindLine(const std::string& text, LinePlace place, size_t pieceSize) {
  LineSearch search = StartLineSearch(place);
  LineSearchResult result = LineSearchGoOn;
  uint64_t start = 0;
  for (size_t at = static_cast<size_t>(place.offset); result == LineSearchGoOn && at < text.size(); at += pieceSize)
    result = ContinueLineSearch(&search, text.data() + at, std::min(pieceSize, text.size() - at), &start);
  return result == LineSearchFound ? static_cast<size_t>(place.offset + start) : NoLine;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  uint64_t random = input.ConsumeIntegral<uint64_t>();
  uint64_t fileSize = input.ConsumeIntegral<uint64_t>();
  size_t pieceSize = input.ConsumeIntegralInRange<size_t>(1, 64);
  std::string text = input.ConsumeRandomLengthString(4096);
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

  LinePlace inText = RandomLinePlace(random, text.size());
  size_t found = FindLine(text, inText, text.size() + 1);
  REQUIRE(FindLine(text, inText, pieceSize) == found);
  if (found != NoLine) {
    REQUIRE(found >= inText.offset && found < text.size());
    REQUIRE(found == 0 || text[found - 1] == '\n');
    REQUIRE(text[found] != '\n' && text[found] != '\x1A');
    REQUIRE(!(text[found] == '\r' && found + 1 < text.size() && text[found + 1] == '\n'));
    REQUIRE(text.find('\x1A', inText.offset) >= found);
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
