/*
 * Reads each file whole, runs the name check and the text check, and appends one line per finding,
 * or a clean line, to a report the caller owns. A file that cannot be read gets its own line and
 * the rest are still checked.
 */
#include "checker.h"
#include "category_rules.h"
#include <stdio.h>

static bool ReadWholeFile(const std::string& path, std::string& bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread gives 0 both at the end and on an error, so the stream has to be asked before fclose
  // ends it.
  bool failed = ferror(file) != 0;
  fclose(file);
  return !failed;
}

static std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The exit code for one file.
static int CheckCategoryFile(const std::string& path, std::string& report) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    report += path + ": cannot be read\n";
    return CheckCouldNotRead;
  }
  std::vector<Finding> findings = CheckCategoryName(FileNameOf(path));
  std::vector<Finding> textFindings = CheckCategoryText(bytes);
  findings.insert(findings.end(), textFindings.begin(), textFindings.end());
  if (findings.empty()) {
    report += path + ": clean\n";
    return CheckClean;
  }
  for (const Finding& finding : findings) {
    std::string where = finding.line > 0 ? ":" + std::to_string(finding.line) : "";
    report += path + where + ": " + finding.message + "\n";
  }
  return CheckFoundSomething;
}

int CheckCategoryFiles(const std::vector<std::string>& paths, std::string& report) {
  int worst = CheckClean;
  for (const std::string& path : paths) {
    int code = CheckCategoryFile(path, report);
    // The codes grow with severity, so the largest is the worst: 0, 2, 1 gives 2.
    if (code > worst) worst = code;
  }
  return worst;
}
