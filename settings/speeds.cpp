/*
 * Walks the speed names in order, so a name's place in the list sets its interval.
 */
#include "speeds.h"
#include "utils/text.h"

const char* const SpeedNames[SpeedCount] = {"Very Fast", "Fast", "Medium", "Slow", "Very Slow"};

unsigned IntervalForRate(const char* rate) {
  unsigned interval = 2000;
  for (const char* name : SpeedNames) {
    if (EqualIgnoringCase(rate, name)) break;
    interval += 4000;
  }
  return interval;
}
