// What the fuzz targets share: a property that does not hold is a finding, reported
// like a crash so that libFuzzer keeps the input.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#define REQUIRE(condition)                                                                  \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      fprintf(stderr, "%s:%d: this does not hold: %s\n", __FILE__, __LINE__, #condition); \
      abort();                                                                              \
    }                                                                                       \
  } while (0)

// A text as the program sees one: up to its first zero byte.
inline std::string Text(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }
