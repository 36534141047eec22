// SplitQuotation follows strtok: the same fields at the same places, the same bytes
// overwritten, and the line end cut from the attribution.
#include "fuzz.h"
#include "saver/layout.h"
#include <vector>

static void CutLineEnd(char* text) {
  size_t length = strlen(text);
  if (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) text[length - 1] = '\0';
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> line(data, data + size);
  line.push_back('\0');
  std::vector<char> expected = line;
  char* quotation;
  char* attribution;
  SplitQuotation(line.data(), &quotation, &attribution);

  char* rest = nullptr;
  char* firstField = strtok_r(expected.data(), "|", &rest);
  char* secondField = firstField ? strtok_r(nullptr, "|", &rest) : nullptr;
  if (secondField) {
    CutLineEnd(secondField);
    CutLineEnd(secondField);
  }
  REQUIRE((quotation == nullptr) == (firstField == nullptr));
  REQUIRE((attribution == nullptr) == (secondField == nullptr));
  if (quotation) REQUIRE(quotation - line.data() == firstField - expected.data());
  if (attribution) REQUIRE(attribution - line.data() == secondField - expected.data());
  REQUIRE(line == expected);
  return 0;
}
