// The five scroll speeds, shared by the configuration list and the saver's timer.
#pragma once

const int SpeedCount = 5;
extern const char* const SpeedNames[SpeedCount];

// Milliseconds between lines for a stored rate: 2000 for the first name, 4000 more
// for each name passed, so a rate that matches none gives 22000. Case is ignored.
unsigned IntervalForRate(const char* rate);
