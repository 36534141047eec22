// NextCategory over any key list: what it gives lies in the list, and is the key after
// the first one equal to the current name (letter case ignored, as strcasecmp does in
// the "C" locale), or else the first key with no title.
#include "fuzz.h"
#include "saver/categories.h"
#include <strings.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::string current = Text(input.ConsumeRandomLengthString(300));
  std::string bytes = input.ConsumeRemainingBytesAsString();
  // As the profile calls give it: names ended by zero bytes, and an empty name last.
  std::vector<char> keys(bytes.begin(), bytes.end());
  keys.push_back('\0');
  keys.push_back('\0');
  std::vector<const char*> names;
  for (const char* key = keys.data(); *key; key += strlen(key) + 1) names.push_back(key);

  CategoryStep step = NextCategory(keys.data(), current.c_str());
  size_t found = 0;
  while (found < names.size() && strcasecmp(names[found], current.c_str()) != 0) ++found;
  if (found + 1 < names.size()) {
    REQUIRE(step.name == names[found + 1]);
    REQUIRE(step.title == step.name);
  } else {
    REQUIRE(step.name == keys.data());
    REQUIRE(step.title[0] == '\0');
  }
  return 0;
}
