/*
 * Hands the paths to the checker, prints the report to stdout and exits with the worst code; no
 * paths counts as unreadable.
 */
#include "checker.h"
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: check-categories FILE...\n"
          "Reports what the saver would show differently from what each category file's writer meant.\n",
          stderr);
    return CheckCouldNotRead;
  }
  std::string report;
  int code = CheckCategoryFiles(std::vector<std::string>(argv + 1, argv + argc), report);
  fputs(report.c_str(), stdout);
  return code;
}
