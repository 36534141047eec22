#include "sequence.h"
#include "category_file.h"
#include "settings/settings.h"
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

char CurrentDataPath[PathSize];
static FILE* DataStream;
// The current category's path could not be built (not a plain name, or too long):
// it is treated as a file that cannot be opened.
static bool DataPathRefused;

void SetCurrentCategory(const char* name) {
  DataPathRefused = !BuildModuleCategoryPath(CurrentDataPath, name);
}

// Deny nobody, deletion included (the runtime's deny-none still denies it): the user may
// edit, replace or delete a category while the saver or its preview shows it.
static FILE* OpenSharedForReading(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_TEXT);
  if (descriptor == -1) {
    CloseHandle(file);
    return nullptr;
  }
  FILE* stream = _fdopen(descriptor, "rt");
  if (!stream) _close(descriptor);  // closes the file too
  return stream;
}

static void OpenCurrentCategory() {
  if (DataPathRefused || CurrentDataPath[0] == '\0') return;
  DataStream = OpenSharedForReading(CurrentDataPath);
}

static void CloseCurrentCategory() {
  if (DataStream) fclose(DataStream);
  DataStream = nullptr;
}

// Moves to the category after the current one and gives the title to show.
static void MoveToNextCategory(char (&title)[LineBufferSize]) {
  char current[CategoryNameSize];
  CategoryNameFromPath(CurrentDataPath, current);
  char keys[CategoryListSize];
  ReadSelectedCategories(keys);
  CategoryStep step = NextCategory(keys, current);
  CloseCurrentCategory();
  SetCurrentCategory(step.name);
  OpenCurrentCategory();
  // A compile-time guard is always true by design.
  // cppcheck-suppress knownConditionTrueFalse
  static_assert(CategoryNameSize <= LineBufferSize, "a category's title fits the line buffer");
  snprintf(title, sizeof title, "%s", step.title);
}

bool AdvanceSequence(char (&line)[LineBufferSize]) {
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
