// What the tests share: fixture folders beside a copy of the module, the settings
// file, message pumping and pictures read back from real windows.
#pragma once
#include "window_wait.h"
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// The directory of the running test program, with its trailing backslash.
std::string TestProgramDirectory();
// The built module, build\Verbolux.SCR.
std::string BuiltModulePath();

// The text with its ASCII letters in lower case, as paths and names are compared.
std::string Lowercase(std::string text);

// A window's text, up to 1,023 characters, and its class name.
std::string TextOf(HWND window);
std::string ClassOf(HWND window);

bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// Bytes at offsets of a file of the given size; the rest is a hole that takes no disk.
bool WriteSparseFile(const std::string& path, uint64_t size,
                     const std::vector<std::pair<uint64_t, std::string>>& pieces);

// A fresh folder holding a copy of the module, loaded so that the saver's code in
// this process takes that folder for its own; nameEnding ends the folder's name.
// Removed with everything in it.
class ModuleFolder {
 public:
  explicit ModuleFolder(const std::string& nameEnding = "");
  ~ModuleFolder();
  ModuleFolder(const ModuleFolder&) = delete;
  ModuleFolder& operator=(const ModuleFolder&) = delete;
  const std::string& Directory() const { return directory_; }  // with a trailing backslash
  std::string ModulePath() const { return directory_ + "Verbolux.SCR"; }
  HINSTANCE Module() const { return module_; }
  void WriteCategory(const std::string& name, const std::string& bytes) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;

 private:
  std::string directory_;
  HINSTANCE module_ = nullptr;
  HINSTANCE previousInstance_ = nullptr;
};

// Sets the contents of "Dictara.INI" in the Windows directory (nullptr: no file) and
// puts back what was there before when it goes.
class SettingsFile {
 public:
  explicit SettingsFile(const char* contents);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;
  void Replace(const char* contents) const;
  std::string Read() const;
  // The lines of one section as they stand in the file, blank lines left out; none
  // when the section is not there.
  std::vector<std::string> Section(const std::string& name) const;
  static std::string Path();

 private:
  bool hadFile_;
  std::string previous_;
};

// A picture as 0x00RRGGBB pixels, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Picture& other) const = default;
};
Picture CaptureWindow(HWND window);  // the client area, read from the window's own DC
Picture CaptureScreen();             // the whole virtual screen
bool SavePicture(const Picture& picture, const std::string& path);  // as a .bmp

struct Box { int left, top, right, bottom; bool empty; };  // right and bottom exclusive
// The smallest box holding every pixel that is not black within the region.
Box LitBox(const Picture& picture, RECT region);
// The number of pixels that are neither black nor the colour, anywhere.
int PixelsNotBlackOr(const Picture& picture, uint32_t color);
int LitPixelCount(const Picture& picture);

// A plain top-level popup window of the given client size, drawn on by nothing.
HWND CreatePlainWindow(int left, int top, int width, int height);
