// scripts/check-categories: reads each category file and reports its findings.
#pragma once
#include <string>
#include <vector>

// The exit codes of the checker.
const int CheckClean = 0;
const int CheckFoundSomething = 1;
const int CheckCouldNotRead = 2;

// Appends to report, for each path in turn, "path:line: message" per finding ("path:
// message" for the name), or "path: clean". Returns the worst exit code.
int CheckCategoryFiles(const std::vector<std::string>& paths, std::string& report);
