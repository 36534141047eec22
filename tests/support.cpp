/*
 * Gives the tests files, windows and pictures to work with, and puts back the shared state they
 * change. ModuleFolder redirects SaverInstance to a module copy in a temporary folder, and
 * SettingsFile swaps the one settings file in the Windows directory; both save the old state when
 * made and restore it when destroyed, so nested ones must go in reverse order. Captures pass
 * through one routine that yields top-down pixels with the unused byte cleared, which lets the
 * counting and box functions compare plain colour values.
 */
#include "support.h"
#include "frame/screensaver.h"
#include <gtest/gtest.h>
#include <algorithm>

std::string TestProgramDirectory() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path, length);
  return text.substr(0, text.find_last_of('\\') + 1);
}

std::string BuiltModulePath() {
  std::string tests = TestProgramDirectory();                         // build\tests\ .
  // The search starts before the trailing backslash, or it would find that one again. In
  // "C:\b\tests\", 11 characters long, it starts at index 9, finds the backslash at 4 and keeps
  // "C:\b\".
  std::string build = tests.substr(0, tests.find_last_of('\\', tests.size() - 2) + 1);
  return build + "Verbolux.SCR";
}

std::string Lowercase(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 may be, hence the
  // unsigned parameter.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
  return text;
}

std::string TextOf(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS empties an existing file but fails on a read-only one, so callers that may meet
  // one reset its attributes first.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// A file that is missing and one that is empty both give an empty string. The wide sharing flags
// allow reading while another handle is open for writing.
std::string ReadFileBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// Bytes at offsets of a file of the given size; the rest is a hole that takes no disk.
bool WriteSparseFile(const std::string& path, uint64_t size,
                     const std::vector<std::pair<uint64_t, std::string>>& pieces) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned;
  // The result is not checked: where the file system has no sparse files, the contents are the
  // same but take up disk space.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  bool written = true;
  for (const auto& [offset, bytes] : pieces) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD count = 0;
    // After one failure the later pieces are skipped, yet control still reaches CloseHandle.
    written = written && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
              WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) && count == bytes.size();
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  // The end is set last and decides the size: it extends the file past the last piece, or cuts off
  // a piece that reaches beyond it.
  written = written && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return written;
}

// The directory must end in a backslash, since "*" and the entry names are appended directly.
// Failures are passed over, so a folder that does not exist is no error.
static void RemoveTree(const std::string& directory) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((directory + "*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = directory + name;
      // DeleteFile refuses read-only files, so the attribute is cleared first.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + "\\");
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &entry));
    // The search handle holds the directory open and must be closed before the directory can be
    // removed.
    FindClose(search);
  }
  RemoveDirectoryA(directory.c_str());
}

ModuleFolder::ModuleFolder(const std::string& nameEnding) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id keeps simultaneous test programs apart, and the counter keeps apart the folders
  // of one program.
  static int counter;
  directory_ = std::string(temp) + "verbolux-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++counter) + nameEnding + "\\";
  // Process ids are reused, so a folder left by an earlier run could bear this name and make
  // CreateDirectory fail.
  RemoveTree(directory_);
  EXPECT_TRUE(CreateDirectoryA(directory_.c_str(), nullptr)) << directory_;
  EXPECT_TRUE(CopyFileA(BuiltModulePath().c_str(), ModulePath().c_str(), FALSE)) << BuiltModulePath();
  module_ = LoadLibraryA(ModulePath().c_str());
  EXPECT_NE(module_, nullptr) << ModulePath();
  previousInstance_ = SaverInstance;
  SaverInstance = module_;
}

// The order matters: SaverInstance stops naming the module before it is unloaded, and the module
// is unloaded before the folder goes, because Windows will not delete a loaded image.
ModuleFolder::~ModuleFolder() {
  SaverInstance = previousInstance_;
  if (module_) FreeLibrary(module_);
  RemoveTree(directory_);
}

void ModuleFolder::WriteCategory(const std::string& name, const std::string& bytes) const {
  WriteFile(name + ".qdt", bytes);
}

void ModuleFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  EXPECT_TRUE(WriteFileBytes(directory_ + name, bytes)) << name;
}

std::string SettingsFile::Path() {
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  return std::string(windows) + "\\Dictara.INI";
}

SettingsFile::SettingsFile(const char* contents) {
  // Recorded apart from the contents, so that the destructor can tell an empty file, which it
  // writes back, from none, which it deletes. Both must be read before Replace overwrites them.
  hadFile_ = GetFileAttributesA(Path().c_str()) != INVALID_FILE_ATTRIBUTES;
  if (hadFile_) previous_ = ReadFileBytes(Path());
  Replace(contents);
}

SettingsFile::~SettingsFile() {
  // A test may have left the file read-only, which would defeat both the rewriting and the
  // deletion.
  SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
  if (hadFile_) {
    WriteFileBytes(Path(), previous_);
  } else {
    DeleteFileA(Path().c_str());
  }
}

// Null deletes the file, while "" leaves an empty one.
void SettingsFile::Replace(const char* contents) const {
  SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
  if (contents) {
    EXPECT_TRUE(WriteFileBytes(Path(), contents));
  } else {
    DeleteFileA(Path().c_str());
  }
}

std::string SettingsFile::Read() const { return ReadFileBytes(Path()); }

std::vector<std::string> SettingsFile::Section(const std::string& name) const {
  std::string file = Read();
  std::vector<std::string> lines;
  bool inside = false;
  for (size_t start = 0; start < file.size();) {
    size_t end = file.find('\n', start);
    // A last line without a newline runs to the end of the file; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (!line.empty() && line[0] == '[') {
      // The whole header line must match, letter case included. Any other header switches
      // collecting off.
      inside = line == "[" + name + "]";
    } else if (inside && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

static Picture CaptureFrom(HDC source, int left, int top, int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<size_t>(width) * height);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory; a positive one would give the picture
  // upside down.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
  // GDI may batch its drawing, so the copy must be finished before the bits are read directly.
  GdiFlush();
  const uint32_t* source32 = static_cast<const uint32_t*>(bits);
  // The top byte is no part of the colour and may hold anything; left in, it would make black
  // pixels count as lit and equal pictures differ.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = source32[i] & 0x00FFFFFF;
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return picture;
}

Picture CaptureWindow(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  Picture picture = CaptureFrom(dc, 0, 0, client.right, client.bottom);
  ReleaseDC(window, dc);
  return picture;
}

Picture CaptureScreen() {
  HDC dc = GetDC(nullptr);
  // The virtual screen's origin is negative when a monitor lies left of or above the primary one.
  Picture picture = CaptureFrom(dc, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  ReleaseDC(nullptr, dc);
  return picture;
}

bool SavePicture(const Picture& picture, const std::string& path) {
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = picture.width;
  info.biHeight = -picture.height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  std::string bytes(sizeof file + sizeof info, '\0');
  file.bfType = 0x4D42;
  // The pixels follow 14 + 40 = 54 bytes of headers, so a 2 by 2 picture makes a file of 54 + 16 =
  // 70 bytes.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(picture.pixels.size() * 4);
  memcpy(&bytes[0], &file, sizeof file);
  memcpy(&bytes[sizeof file], &info, sizeof info);
  bytes.append(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size() * 4);
  return WriteFileBytes(path, bytes);
}

Box LitBox(const Picture& picture, RECT region) {
  // The edges start inverted so that the first lit pixel sets all four: one at (3, 5) gives 3, 5,
  // 4, 6. With none lit they keep these extremes, so check empty before using them. The region
  // must lie within the picture, as At checks no bounds.
  Box box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN, true};
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      if (picture.At(x, y) != 0) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
        box.empty = false;
      }
  return box;
}

int PixelsNotBlackOr(const Picture& picture, uint32_t color) {
  int count = 0;
  for (uint32_t pixel : picture.pixels)
    if (pixel != 0 && pixel != color) ++count;
  return count;
}

int LitPixelCount(const Picture& picture) {
  int count = 0;
  for (uint32_t pixel : picture.pixels)
    if (pixel != 0) ++count;
  return count;
}

static LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;  // left as it is: the test draws
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreatePlainWindow(int left, int top, int width, int height) {
  // A class name can be registered just once in a process; after a failure the flag stays false
  // and the next call tries again.
  static bool registered;
  if (!registered) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VerboluxTestWindow";
    registered = RegisterClassA(&windowClass) != 0;
  }
  // A bare popup has no frame, so the window size given here is also the client size.
  HWND window = CreateWindowExA(0, "VerboluxTestWindow", "Test", WS_POPUP | WS_VISIBLE, left, top, width, height,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PumpMessages();
  return window;
}
