#include "sequence.h"
#include "category_file.h"
#include "random_start.h"
#include "settings/settings.h"
#include "utf8.h"
#include <ntsecapi.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

char CurrentDataPath[PathSize];
static FILE* DataStream;
// The piece being read, with room for the bytes after it that tell whether a UTF-8
// character is cut at its end.
static char Piece[LineBufferSize + Utf8MaxLookahead];
// The bytes read for one piece that start the next: a UTF-8 character the buffer would
// cut, the bytes read after a piece, or the first bytes of a file that bore no mark.
static char Carry[Utf8MaxLookahead + 1];
static size_t CarryLength;
// Every piece of the current line so far was UTF-8: only then is a character moved whole.
static bool LineIsUtf8SoFar = true;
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

// Up to count more bytes of the line, one at a time: the count read is exact even
// across a NUL byte, and a line end stops it.
static size_t ReadLineBytes(char* bytes, size_t count) {
  size_t read = 0;
  while (read < count) {
    int byte = fgetc(DataStream);
    if (byte == EOF) break;
    bytes[read++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  return read;
}

// A UTF-8 mark at the start of the file is not shown; other first bytes start the first piece.
static void SkipByteOrderMark() {
  CarryLength = ReadLineBytes(Carry, Utf8ByteOrderMarkLength);
  if (CarryLength == Utf8ByteOrderMarkLength && memcmp(Carry, Utf8ByteOrderMark, CarryLength) == 0) CarryLength = 0;
}

static void OpenCurrentCategory(bool atRandomLine) {
  CarryLength = 0;
  LineIsUtf8SoFar = true;
  if (DataPathRefused || CurrentDataPath[0] == '\0') return;
  DataStream = OpenSharedForReading(CurrentDataPath, atRandomLine);
  if (DataStream) SkipByteOrderMark();
}

static void CloseCurrentCategory() {
  if (DataStream) fclose(DataStream);
  DataStream = nullptr;
  CarryLength = 0;
}

// Reads the next piece of the current file into Piece: the carried bytes, then the
// line's next bytes up to the buffer's end or the line end, and those after it that tell
// whether a character is cut. False at the end of the data.
static bool ReadPiece(size_t* length) {
  memcpy(Piece, Carry, CarryLength);
  Piece[CarryLength] = '\0';
  bool got = CarryLength > 0;
  bool endsLine = got && Piece[CarryLength - 1] == '\n';
  if (!endsLine && fgets(Piece + CarryLength, static_cast<int>(LineBufferSize - CarryLength), DataStream)) got = true;
  CarryLength = 0;
  if (!got) return false;
  // Nothing after a NUL byte is shown, and the piece's read ends there.
  *length = strlen(Piece);
  *length += ReadLineBytes(Piece + *length, PieceLookahead(Piece, *length, PieceSize, LineIsUtf8SoFar));
  return true;
}

// Gives the part of the piece shown now, and keeps the rest for the next piece.
static TextEncoding TakePiece(size_t length, char (&line)[LineBufferSize]) {
  size_t shown = PieceLength(Piece, length, PieceSize, LineIsUtf8SoFar);
  // A carry is one character at most; the bound is kept should that ever change.
  if (length - shown > sizeof Carry) shown = length - sizeof Carry;
  LineIsUtf8SoFar = LineIsUtf8After(Piece, length, shown, PieceSize, LineIsUtf8SoFar);
  CarryLength = length - shown;
  memcpy(Carry, Piece + shown, CarryLength);
  memcpy(line, Piece, shown);
  line[shown] = '\0';
  size_t unused;
  return DecodePiece(line, shown, nullptr, 0, &unused);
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

bool AdvanceSequence(char (&line)[LineBufferSize], TextEncoding* encoding) {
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
  size_t length;
  if (ReadPiece(&length)) {
    *encoding = TakePiece(length, line);
    return true;
  }
  MoveToNextCategory(line);
  *encoding = TextEncodingAnsi;  // a title is a name in the code page, whatever its bytes
  return true;
}

void EndSequence() {
  CloseCurrentCategory();
  CurrentDataPath[0] = '\0';
  DataPathRefused = false;
}
