// Category names and paths from any text: a path is built only from a plain name and
// only when it fits, whole and never cut; the name comes back from the path; and any
// path gives a base name that fits its buffer and holds no separator.
#include "fuzz.h"
#include "saver/categories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::string directory = Text(input.ConsumeRandomLengthString(300));
  std::string name = Text(input.ConsumeRandomLengthString(300));
  std::string anyPath = Text(input.ConsumeRemainingBytesAsString());

  bool plain = IsPlainCategoryName(name.c_str());
  if (plain) {
    REQUIRE(name.size() < static_cast<size_t>(CategoryNameSize));
    REQUIRE(name.find_first_of("\\/:") == std::string::npos);
    REQUIRE(name != "." && name != "..");
  }

  char path[PathSize];
  memset(path, 'X', sizeof path);
  bool built = BuildCategoryPath(path, directory.c_str(), name.c_str());
  std::string whole = directory + name + ".qdt";
  if (built) {
    REQUIRE(plain && whole.size() < static_cast<size_t>(PathSize) && whole == path);
    if (directory.empty() || directory.back() == '\\') {
      char back[CategoryNameSize];
      CategoryNameFromPath(path, back);
      REQUIRE(name == back);
    }
  } else {
    REQUIRE(path[0] == '\0');
    REQUIRE(!plain || whole.size() >= static_cast<size_t>(PathSize));
  }

  char base[CategoryNameSize];
  memset(base, 'X', sizeof base);
  CategoryNameFromPath(anyPath.c_str(), base);
  REQUIRE(strlen(base) < sizeof base);
  REQUIRE(strpbrk(base, "\\/:") == nullptr);
  REQUIRE(anyPath.find(base) != std::string::npos);
  return 0;
}
