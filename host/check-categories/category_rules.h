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

// One line of a category file as the saver reads it in text mode: raw holds its bytes
// without the LF, pieces what the saver shows of it, one per tick.
struct SaverLine {
  int number;  // from 1
  std::string_view raw;
  std::vector<std::string> pieces;
};
// The lines of a file's bytes as the saver reads them: CR LF becomes LF, a lone CR
// stays, a byte 0x1A ends the data, and a line comes in pieces of LineBufferSize - 1.
std::vector<SaverLine> ReadLikeTheSaver(std::string_view bytes);
