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

// The system's own random source: a run's start must differ from the last one's, which
// a seed from the clock does not promise.
static bool GetSystemRandom(uint64_t* random) { return RtlGenRandom(random, sizeof *random) != FALSE; }

// Passes over empty lines, each of which would show a black interval, and says whether
// a line is left to show; its first byte stays to be read.
static bool SkipEmptyLines(FILE* stream) {
  for (int read = 0; read < LongestSkippedLine; ++read) {
    int c = getc(stream);
    if (c == EOF) return false;
    if (c != '\n') return ungetc(c, stream) != EOF;
  }
  return false;
}

// Reads on through the next line end; false when there is none within reach. A piece
// may hold zero bytes, so the line end is looked for in the whole of it.
static bool SkipRestOfLine(FILE* stream) {
  char piece[LineBufferSize];
  for (int read = 0; read < LongestSkippedLine; read += sizeof piece - 1) {
    memset(piece, 0, sizeof piece);
    if (!fgets(piece, sizeof piece, stream)) return false;
    if (memchr(piece, '\n', sizeof piece - 1)) return true;
  }
  return false;
}

// Places a stream just opened at the whole line a random byte gives: one seek and at
// most the rest of one line, whatever the file's size. False when no line to show
// begins there.
static bool PlaceAtRandomLine(FILE* stream) {
  long long size = _filelengthi64(_fileno(stream));
  uint64_t random;
  if (size < 0 || !GetSystemRandom(&random)) return false;
  LinePlace place = RandomLinePlace(random, static_cast<uint64_t>(size));
  if (place.skipToLineEnd &&
      (_fseeki64(stream, static_cast<long long>(place.offset), SEEK_SET) != 0 || !SkipRestOfLine(stream)))
    return false;
  return SkipEmptyLines(stream);
}

// Opens a random selected category at a random whole line, or at its first line when
// none follows the random byte; empty lines are passed over. False, with nothing open,
// when there is no category, its file cannot be opened or holds no line to show: the
// run then starts as it usually does.
static bool OpenRandomCategoryAtRandomLine(const char* keys) {
  uint64_t random;
  const char* name = RandomCategory(keys, GetSystemRandom(&random) ? random : 0);
  if (!name) return false;
  SetCurrentCategory(name);
  OpenCurrentCategory();
  if (!DataStream) return false;
  if (PlaceAtRandomLine(DataStream)) return true;
  // Opened afresh, so that the first line is read as any category's first line is.
  CloseCurrentCategory();
  OpenCurrentCategory();
  if (DataStream && SkipEmptyLines(DataStream)) return true;
  CloseCurrentCategory();
  return false;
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
    // A run never begins with a title: a random start that finds no line is the usual start.
    if (!ReadStartAtRandom() || !OpenRandomCategoryAtRandomLine(keys)) SetCurrentCategory(keys);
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
