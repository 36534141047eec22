#include "category_file.h"
#include "frame/screensaver.h"

static_assert(PathSize == MAX_PATH, "a category path is a Windows path");

bool BuildModuleCategoryPath(char (&path)[PathSize], const char* name) {
  char directory[PathSize];
  path[0] = '\0';
  return GetModuleDirectory(directory) && BuildCategoryPath(path, directory, name);
}
