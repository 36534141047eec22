#include "sequence.h"
#include "frame/screensaver.h"
#include "settings/settings.h"
#include <share.h>
#include <stdio.h>
#include <string.h>

char CurrentDataPath[PathSize];
static FILE* DataStream;
// The current category's path could not be built (not a plain name, or too long):
// it is treated as a file that cannot be opened.
static bool DataPathRefused;

bool GetModuleDirectory(char (&directory)[PathSize]) {
  char modulePath[PathSize];
  DWORD length = GetModuleFileNameA(SaverInstance, modulePath, sizeof modulePath);
  directory[0] = '\0';
  if (length == 0 || length >= sizeof modulePath) return false;
  char* lastSeparator = strrchr(modulePath, '\\');
  if (!lastSeparator) return false;
  lastSeparator[1] = '\0';
  memcpy(directory, modulePath, static_cast<size_t>(lastSeparator - modulePath) + 2);
  return true;
}

static void SetCurrentCategory(const char* name) {
  char directory[PathSize];
  DataPathRefused = !GetModuleDirectory(directory) || !BuildCategoryPath(CurrentDataPath, directory, name);
}

static void OpenCurrentCategory() {
  if (DataPathRefused || CurrentDataPath[0] == '\0') return;
  // Deny nobody: the user may edit a category while the saver shows it.
  DataStream = _fsopen(CurrentDataPath, "rt", _SH_DENYNO);
}

static void CloseCurrentCategory() {
  if (DataStream) fclose(DataStream);
  DataStream = nullptr;
}

// Moves to the category after the current one and gives the title to show.
static void MoveToNextCategory(char (&title)[CategoryNameSize]) {
  char current[CategoryNameSize];
  CategoryNameFromPath(CurrentDataPath, current);
  char keys[CategoryListSize];
  ReadSelectedCategories(keys);
  CategoryStep step = NextCategory(keys, current);
  CloseCurrentCategory();
  SetCurrentCategory(step.name);
  OpenCurrentCategory();
  snprintf(title, sizeof title, "%s", step.title);
}

bool AdvanceSequence(char (&line)[CategoryNameSize]) {
  bool firstTick = CurrentDataPath[0] == '\0' && !DataPathRefused;
  if (firstTick) {
    char keys[CategoryListSize];
    ReadSelectedCategories(keys);
    SetCurrentCategory(keys);
  }
  if (!DataStream) OpenCurrentCategory();
  if (!DataStream) return false;
  // A line longer than the buffer comes in pieces, one per tick.
  if (fgets(line, sizeof line, DataStream)) return true;
  MoveToNextCategory(line);
  return true;
}

void EndSequence() {
  CloseCurrentCategory();
  CurrentDataPath[0] = '\0';
  DataPathRefused = false;
}
