// SplitQuotation as the properties of its result: the bars that were skipped, the two
// fields and the line end cut from the attribution, joined, give the line back; and
// nothing but the ends of the two fields is overwritten.
#include "fuzz.h"
#include "saver/layout.h"
#include <vector>

static bool OnlyBars(const std::string& text) { return text.find_first_not_of('|') == std::string::npos; }
static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> buffer(data, data + size);
  buffer.push_back('\0');
  const std::string line = Text(std::string(data, data + size));
  char* quotation;
  char* attribution;
  SplitQuotation(buffer.data(), &quotation, &attribution);

  if (!quotation) {
    REQUIRE(attribution == nullptr);
    REQUIRE(OnlyBars(line));
    REQUIRE(std::string(buffer.data()) == line);
    return 0;
  }
  const std::string first = quotation;
  size_t firstAt = static_cast<size_t>(quotation - buffer.data());
  REQUIRE(!first.empty() && first.find('|') == std::string::npos);
  REQUIRE(OnlyBars(line.substr(0, firstAt)));
  REQUIRE(line.compare(firstAt, first.size(), first) == 0);
  size_t afterFirst = firstAt + first.size();

  if (!attribution) {
    REQUIRE(OnlyBars(line.substr(afterFirst)));
    return 0;
  }
  const std::string second = attribution;
  size_t secondAt = static_cast<size_t>(attribution - buffer.data());
  REQUIRE(secondAt > afterFirst && OnlyBars(line.substr(afterFirst, secondAt - afterFirst)));
  REQUIRE(second.find('|') == std::string::npos);
  REQUIRE(line.compare(secondAt, second.size(), second) == 0);
  // The field as it stood, and the line end cut from it: at most two CRs or LFs.
  size_t fieldEnd = line.find('|', secondAt);
  if (fieldEnd == std::string::npos) fieldEnd = line.size();
  const std::string cut = line.substr(secondAt + second.size(), fieldEnd - secondAt - second.size());
  REQUIRE(cut.size() <= 2);
  for (char c : cut) REQUIRE(IsLineEnd(c));
  if (cut.size() < 2) REQUIRE(second.empty() || !IsLineEnd(second.back()));

  // Only the end of each field and the cut line end became zeros.
  for (size_t i = 0; i < line.size(); ++i) {
    bool endOfField = i == afterFirst || (i >= secondAt + second.size() && i <= fieldEnd);
    if (!endOfField) REQUIRE(buffer[i] == line[i]);
  }
  return 0;
}
