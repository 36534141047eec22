// What the saver would show differently from what a category's writer meant: the
// rules of scripts/check-categories, as pure functions of a file's name and bytes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct Finding {
  int line;  // counted as the saver counts lines, from 1; 0 for the file's name
  std::string message;  // plain words, in UTF-8
};

// The findings for a category file's name (its last path component, as UTF-8 or
// Windows-1252 bytes).
std::vector<Finding> CheckCategoryName(std::string_view fileName);

// The findings for a category file's bytes, in line order.
std::vector<Finding> CheckCategoryText(std::string_view bytes);
