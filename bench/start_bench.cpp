// Prints what the first tick of a random start costs with categories from 1 KiB to 1 GiB,
// against the usual start: the size does not count, as the place is found with one seek
// and the rest of one line.
#include "saver/sequence.h"
#include "tests/support.h"
#include <windows.h>
#include <stdio.h>
#include <algorithm>
#include <string>
#include <vector>

static const int Starts = 200;
static const uint64_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB;

// A line, then zero bytes on to the next line's end: every byte lies in a line whose end
// is spacing bytes away at most, the rest of the file taking no disk.
static bool WriteSpacedLines(const std::string& path, uint64_t size, uint64_t spacing) {
  std::vector<std::pair<uint64_t, std::string>> lines;
  for (uint64_t at = 0; at < size; at += spacing) lines.push_back({at, "\nA line some way in|Someone"});
  return WriteSparseFile(path, size, lines);
}

// The median of the first ticks of many random starts, in milliseconds.
static double MedianFirstTick(LARGE_INTEGER frequency) {
  std::vector<double> times;
  for (int i = 0; i < Starts; ++i) {
    char line[LineBufferSize];
    TextEncoding encoding;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    bool shown = AdvanceSequence(line, &encoding);
    QueryPerformanceCounter(&end);
    EndSequence();
    if (!shown) return -1;
    times.push_back(1e3 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int main() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  ModuleFolder folder;
  SettingsFile settings(nullptr);
  struct Case { const char* what; uint64_t size, spacing; bool random; };
  const Case cases[] = {
    {"the usual start, 1 KiB, lines of 64 bytes", KiB, 64, false},
    {"a random start, 1 KiB, lines of 64 bytes", KiB, 64, true},
    {"a random start, 1 MiB, lines of 64 KiB", MiB, 64 * KiB, true},
    {"a random start, 1 GiB, lines of 64 KiB", GiB, 64 * KiB, true},
    {"a random start, 1 GiB, a line end per 2 MiB (out of reach: the first line)", GiB, 2 * MiB, true},
  };
  for (const Case& c : cases) {
    settings.Replace(c.random ? "[Misc]\r\nStartAt=Random\r\n[Settings]\r\nBench=Yes\r\n" : "[Settings]\r\nBench=Yes\r\n");
    if (!WriteSpacedLines(folder.Directory() + "Bench.qdt", c.size, c.spacing)) {
      printf("%s: the file could not be written\n", c.what);
      return 1;
    }
    printf("first tick of %s: %.3f ms (median of %d)\n", c.what, MedianFirstTick(frequency), Starts);
  }
  return 0;
}
