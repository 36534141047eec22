// The rate's interval and the comparison under it, against strcasecmp, which in the
// "C" locale folds the same ASCII letters: 2000 ms for the first speed name, 4000 more
// for each name passed, 22000 for a rate that matches none.
#include "fuzz.h"
#include "settings/speeds.h"
#include "utils/text.h"
#include <strings.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::string rate = Text(input.ConsumeRandomLengthString(200));
  std::string other = Text(input.ConsumeRemainingBytesAsString());
  REQUIRE(EqualIgnoringCase(rate.c_str(), other.c_str()) == (strcasecmp(rate.c_str(), other.c_str()) == 0));

  unsigned interval = IntervalForRate(rate.c_str());
  REQUIRE(interval >= 2000 && interval <= 22000 && (interval - 2000) % 4000 == 0);
  unsigned index = (interval - 2000) / 4000;
  for (unsigned i = 0; i < index; ++i) REQUIRE(strcasecmp(rate.c_str(), SpeedNames[i]) != 0);
  if (index < SpeedCount) REQUIRE(strcasecmp(rate.c_str(), SpeedNames[index]) == 0);
  return 0;
}
