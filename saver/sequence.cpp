#include "sequence.h"
#include "category_file.h"
#include "random_start.h"
#include "settings/settings.h"
#include <ntsecapi.h>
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

// Bytes read at a time while a random start looks for its line.
static const DWORD LineSearchPieceSize = 4096;

// The system's own random source: a run's start must differ from the last one's, which
// a seed from the clock does not promise.
static bool GetSystemRandom(uint64_t* random) { return RtlGenRandom(random, sizeof *random) != FALSE; }

// Moves the file's pointer to the line the search from place finds. False when there is none.
static bool PlaceAtLine(HANDLE file, LinePlace place) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(place.offset);
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
  LineSearch search = StartLineSearch(place);
  LineSearchResult result = LineSearchGoOn;
  uint64_t start = 0;
  char bytes[LineSearchPieceSize];
  DWORD read;
  while (result == LineSearchGoOn && ReadFile(file, bytes, sizeof bytes, &read, nullptr) && read > 0)
    result = ContinueLineSearch(&search, bytes, read, &start);
  at.QuadPart = static_cast<LONGLONG>(place.offset + start);
  return result == LineSearchFound && SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
}

// Moves the file's pointer to the whole line a random byte gives, or to the first line
// when none follows it: one seek and the rest of one line, whatever the file's size.
// False when the file holds no line to show.
static bool PlaceAtRandomLine(HANDLE file) {
  LARGE_INTEGER size;
  uint64_t random;
  if (!GetFileSizeEx(file, &size) || !GetSystemRandom(&random)) return false;
  return PlaceAtLine(file, RandomLinePlace(random, static_cast<uint64_t>(size.QuadPart))) ||
         PlaceAtLine(file, {0, false});
}

// Deny nobody, deletion included (the runtime's deny-none still denies it): the user may
// edit, replace or delete a category while the saver or its preview shows it. At a
// random line, the stream begins there and reads on as from any file's start.
static FILE* OpenSharedForReading(const char* path, bool atRandomLine) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  if (atRandomLine && !PlaceAtRandomLine(file)) {
    CloseHandle(file);
    return nullptr;
  }
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_TEXT);
  if (descriptor == -1) {
    CloseHandle(file);
    return nullptr;
  }
  FILE* stream = _fdopen(descriptor, "rt");
  if (!stream) _close(descriptor);  // closes the file too
  return stream;
}

static void OpenCurrentCategory(bool atRandomLine) {
  if (DataPathRefused || CurrentDataPath[0] == '\0') return;
  DataStream = OpenSharedForReading(CurrentDataPath, atRandomLine);
}

static void CloseCurrentCategory() {
  if (DataStream) fclose(DataStream);
  DataStream = nullptr;
}

// Opens a random selected category at a random whole line. False, with nothing open,
// when there is no category or its file cannot be opened or holds no line to show.
static bool OpenRandomCategory(const char* keys) {
  uint64_t random;
  const char* name = RandomCategory(keys, GetSystemRandom(&random) ? random : 0);
  if (!name) return false;
  SetCurrentCategory(name);
  OpenCurrentCategory(true);
  return DataStream != nullptr;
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
  OpenCurrentCategory(false);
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
    // A run never begins with a title: a random start that finds no line is the usual start.
    if (!ReadStartAtRandom() || !OpenRandomCategory(keys)) SetCurrentCategory(keys);
  }
  if (!DataStream) OpenCurrentCategory(false);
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
