// Checks for the release's tests that the saver, once started, shows a quotation exactly
// as this process draws it with a settings file that the test chose, and ends on a key:
//   frame_check SETTINGS CATEGORY... -- PROGRAM ARGUMENT...
// It first draws every line of the categories with SETTINGS in place of the settings
// file (put back right after), then runs PROGRAM, which starts the saver, and watches
// the screen for up to 15 seconds. Exit code 0 when a frame matched, 1 when not, 2 on
// bad arguments. The line shown goes to the standard output.
#include "saver/lines.h"
#include "saver/utf8.h"
#include "tests/saver_process.h"
#include "tests/support.h"
#include <stdio.h>
#include <string.h>
#include <map>
#include <string>
#include <vector>

static const DWORD WatchMs = 15000;

// The pictures of a frame are compared by a digest: a whole frame each would not fit.
static unsigned long long Digest(const Picture& picture) {
  unsigned long long hash = 14695981039346656037ull;
  for (uint32_t pixel : picture.pixels) hash = (hash ^ pixel) * 1099511628211ull;
  return hash;
}

// Read as the saver reads a file of lines that fit the line buffer, as the shipped ones
// do: text mode, and a UTF-8 mark at the start is not shown.
static bool ReadLines(const char* path, std::vector<std::string>* lines) {
  FILE* file = fopen(path, "rt");
  if (!file) return false;
  char line[LineBufferSize];
  for (bool first = true; fgets(line, sizeof line, file); first = false) {
    bool marked = first && strncmp(line, Utf8ByteOrderMark, Utf8ByteOrderMarkLength) == 0;
    lines->push_back(line + (marked ? Utf8ByteOrderMarkLength : 0));
  }
  fclose(file);
  return true;
}

// A line is drawn as UTF-8 or in the code page as the saver decides it.
static TextEncoding EncodingOf(const std::string& line) {
  size_t unused;
  return DecodePiece(line.data(), line.size(), nullptr, 0, &unused);
}

static std::map<unsigned long long, std::string> DrawReferences(const std::string& settings,
                                                                const std::vector<std::string>& lines) {
  SettingsFile reference(settings.c_str());
  std::map<unsigned long long, std::string> digests;
  for (const std::string& line : lines) digests[Digest(ReferenceFrames({line}, EncodingOf(line))[0])] = line;
  return digests;
}

static bool RunToEnd(const std::string& commandLine) {
  std::string command = commandLine;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  DWORD code = 1;
  bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0 &&
               GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended && code == 0;
}

int main(int argc, char** argv) {
  int separator = 1;
  while (separator < argc && strcmp(argv[separator], "--") != 0) ++separator;
  if (separator < 3 || separator + 1 >= argc) {
    fputs("usage: frame_check SETTINGS CATEGORY... -- PROGRAM ARGUMENT...\n", stderr);
    return 2;
  }
  std::vector<std::string> lines;
  for (int i = 2; i < separator; ++i)
    if (!ReadLines(argv[i], &lines)) {
      fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
  std::map<unsigned long long, std::string> references = DrawReferences(ReadFileBytes(argv[1]), lines);

  std::string program;
  for (int i = separator + 1; i < argc; ++i) program += std::string(i > separator + 1 ? " " : "") + "\"" + argv[i] + "\"";
  if (!RunToEnd(program)) {
    fprintf(stderr, "%s did not start the saver\n", program.c_str());
    return 1;
  }
  HWND saver = nullptr;
  Picture last;
  std::string shown;
  PumpUntil(
      [&] {
        if (!saver && !(saver = FindShownWindow({0, SaverClass, nullptr}))) return false;
        auto match = references.find(Digest(last = CaptureScreen()));
        if (match != references.end()) shown = match->second;
        return !shown.empty();
      },
      WatchMs);
  if (!saver) {
    fputs("no saver window was shown\n", stderr);
    return 1;
  }
  if (shown.empty()) SavePicture(last, TestProgramDirectory() + "frame_check-shown.bmp");  // for a look
  PostMessageA(saver, WM_KEYDOWN, VK_SPACE, 0);
  bool ended = PumpUntil([&] { return !IsWindow(saver); });
  if (shown.empty()) {
    fputs("the saver showed none of the quotations as they should look (see frame_check-shown.bmp beside this program)\n", stderr);
    return 1;
  }
  printf("%s", shown.c_str());
  if (!ended) fputs("the saver did not end on a key\n", stderr);
  return ended ? 0 : 1;
}
