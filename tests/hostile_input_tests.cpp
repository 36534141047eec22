// Hostile category files, settings files and command lines, each run through the real
// Verbolux.SCR: the saver keeps answering, draws nothing outside its window, and a key
// still ends it.
#include "saver_process.h"
#include "support.h"
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>

namespace {

const int Batches = 10;
const int TicksPerBatch = 100;  // 1,000 ticks a run
// The saver is moved into the middle of the screen, so that there is an outside to watch.
const RECT SaverBox = {256, 192, 768, 576};
const COLORREF BackdropColor = RGB(0, 0, 0xA0);
const uint32_t BackdropPixel = 0x0000A0;  // the same colour as a captured pixel

// Many different letters, so that a bad font shows what it costs.
const char PlainA[] =
    "The quick brown fox jumps over the lazy dog: 0123456789!|Anonymous\r\n"
    "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS?|Someone Else\r\n";
const char PlainB[] = "b1\r\n";
// The saver needs a few MiB; no file may make it take tens.
const size_t MemoryBound = 32u << 20;
// A bad category "Bad" is shown first, then the plain "A", and round again.
const char CategorySettings[] =
    "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nBad=Yes\r\nA=Yes\r\n"
    "[Font]\r\nSize=-40\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\n";

// A window behind the saver, all one colour, that the saver must leave alone.
struct Backdrop {
  HWND window = nullptr;
  Backdrop() {
    static bool registered;
    if (!registered) {
      WNDCLASSA windowClass = {};
      windowClass.lpfnWndProc = DefWindowProcA;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.hbrBackground = CreateSolidBrush(BackdropColor);
      windowClass.lpszClassName = "VerboluxBackdrop";
      registered = RegisterClassA(&windowClass) != 0;
    }
    // Never active: the saver closes when it loses activation.
    window = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "VerboluxBackdrop", "Backdrop", WS_POPUP,
                             GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                             GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
  }
  ~Backdrop() {
    DestroyWindow(window);
    PumpMessages();
  }
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
};

// Pixels of the screen outside the box that are not the backdrop's colour.
int PixelsChangedOutside(const RECT& box) {
  Picture screen = CaptureScreen();
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int changed = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      POINT point = {x + left, y + top};
      if (!PtInRect(&box, point) && screen.At(x, y) != BackdropPixel) ++changed;
    }
  return changed;
}

// Starts the module beside the folder's files, moves its window into SaverBox and sends
// it 1,000 ticks in batches; whatever changes underfoot is done before each batch.
void RunThroughTheSaver(const ModuleFolder& folder, const std::string& arguments,
                        const std::function<void(int batch)>& beforeBatch = nullptr) {
  Backdrop backdrop;
  RECT nothing = {0, 0, 0, 0};
  ASSERT_TRUE(PumpUntil([&] { return PixelsChangedOutside(nothing) == 0; })) << "the backdrop does not show";
  SaverProcess saver(folder.ModulePath(), arguments);
  ASSERT_TRUE(saver.Started());
  HWND window = saver.WaitForWindow();
  ASSERT_NE(window, nullptr) << "no saver window";
  SetWindowPos(window, nullptr, SaverBox.left, SaverBox.top, SaverBox.right - SaverBox.left,
               SaverBox.bottom - SaverBox.top, SWP_NOACTIVATE | SWP_NOZORDER);
  for (int batch = 0; batch < Batches; ++batch) {
    if (beforeBatch) beforeBatch(batch);
    ASSERT_TRUE(SendTicks(window, TicksPerBatch)) << "batch " << batch << " did not run";
    ASSERT_TRUE(saver.Running()) << "ended in batch " << batch;
    ASSERT_TRUE(Answers(window)) << "no answer within a second after batch " << batch;
    ASSERT_LT(saver.PrivateBytes(), MemoryBound) << "after batch " << batch;
    int changed = 0;
    ASSERT_TRUE(PumpUntil([&] { return (changed = PixelsChangedOutside(SaverBox)) == 0; }, 2000))
        << changed << " pixels drawn outside the window by batch " << batch;
  }
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

struct Case {
  std::string name;
  std::string bytes;
};

// The checked-in files of one corpus folder.
std::vector<Case> CorpusFiles(const std::string& folder, const std::string& pattern) {
  std::vector<Case> cases;
  std::string directory = TestProgramDirectory() + "corpus\\" + folder + "\\";
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((directory + pattern).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return cases;
  do cases.push_back({entry.cFileName, ReadFileBytes(directory + entry.cFileName)});
  while (FindNextFileA(search, &entry));
  FindClose(search);
  return cases;
}

// The same bytes on every run.
std::string Garbage(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

std::string EveryHighByte() {
  std::string all, lines;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    all += static_cast<char>(byte);
    lines += static_cast<char>(byte);
    if (byte % 16 == 15) lines += "|\r\n";
  }
  return all + "\r\n" + lines;
}

std::string OneMebibyteLine() {
  std::string line;
  while (line.size() < (1u << 20)) line += "words without end ";
  line.resize(1u << 20);
  line[line.size() / 2] = '|';
  return line + "\r\n";
}

// After a mark, UTF-8 characters of every length, whole or cut short, across the end
// of a piece at each place.
std::string Utf8AcrossPieces() {
  const char* characters[] = {"\xC3\xA9", "\xE2\x80\x94", "\xF0\x9F\x98\x80", "\xE2\x80", "\xF0\x9F", "\xC3"};
  std::string lines = "\xEF\xBB\xBF";
  for (const char* character : characters)
    for (size_t prefix = 250; prefix < 256; ++prefix)
      lines += std::string(prefix, 'x') + character + character + "|A\r\n";
  return lines;
}

std::vector<Case> BadCategoryFiles() {
  std::vector<Case> cases = CorpusFiles("categories", "*.qdt");
  EXPECT_GE(cases.size(), 4u) << "the checked-in corpus is missing";
  cases.push_back({"binary garbage", Garbage(64 * 1024, 1)});
  cases.push_back({"zero bytes inside lines", std::string("before\0after|auth\0or\r\n\0\0\0\r\n\0|\0\r\nend\0", 30)});
  cases.push_back({"a single line of 1 MiB", OneMebibyteLine()});
  cases.push_back({"0x1A first", "\x1A" "hidden|Nobody\r\n"});
  cases.push_back({"10,000 empty lines", std::string(10000, '\n')});
  cases.push_back({"every byte from 0x80 to 0xFF", EveryHighByte()});
  cases.push_back({"UTF-8 across the ends of pieces", Utf8AcrossPieces()});
  return cases;
}

TEST(HostileInput, BadCategoryFilesLeaveTheSaverAnsweringInsideItsWindow) {
  for (const Case& c : BadCategoryFiles()) {
    SCOPED_TRACE(c.name);
    ModuleFolder folder;
    folder.WriteCategory("Bad", c.bytes);
    folder.WriteCategory("A", PlainA);
    SettingsFile settings(CategorySettings);
    RunThroughTheSaver(folder, "/s");
  }
}

std::vector<Case> BadSettingsFiles() {
  std::vector<Case> cases = CorpusFiles("settings", "*.ini");
  EXPECT_GE(cases.size(), 10u) << "the checked-in corpus is missing";
  cases.push_back({"binary garbage", Garbage(16 * 1024, 2)});
  std::string large = "[Settings]\r\nA=Yes\r\n";
  for (int i = 0; large.size() < 3 * 8192; ++i) large += "Category" + std::to_string(i) + "=Yes\r\n";
  cases.push_back({"a [Settings] section three times its buffer", large + "B=Yes\r\n"});
  return cases;
}

TEST(HostileInput, BadSettingsFilesLeaveTheSaverAnsweringInsideItsWindow) {
  for (const Case& c : BadSettingsFiles()) {
    SCOPED_TRACE(c.name);
    ModuleFolder folder;
    folder.WriteCategory("A", PlainA);
    folder.WriteCategory("B", PlainB);
    SettingsFile settings(c.bytes.c_str());
    RunThroughTheSaver(folder, "/s");
  }
}

// Long enough to be open still when it changes, short enough to end within the run.
std::string ChangingCategory(int firstLine, int count) {
  std::string lines;
  for (int i = firstLine; i < firstLine + count; ++i)
    lines += "Line " + std::to_string(i) + " of a category that changes underfoot|Author\r\n";
  return lines;
}

HANDLE OpenShared(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void Truncate(const std::string& path, LONG size) {
  HANDLE file = OpenShared(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  EXPECT_EQ(SetFilePointer(file, size, nullptr, FILE_BEGIN), static_cast<DWORD>(size));
  EXPECT_TRUE(SetEndOfFile(file)) << GetLastError();
  CloseHandle(file);
}

void Append(const std::string& path, const std::string& bytes) {
  HANDLE file = OpenShared(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

TEST(HostileInput, CategoryChangedWhileTheSaverHasItOpenLeavesItAnsweringInsideItsWindow) {
  const int ChangeBatch = 3;  // 300 lines in: the file is open and far from its end
  struct Underfoot {
    const char* name;
    std::function<void(const std::string& path, int batch)> change;
  };
  HANDLE lock = INVALID_HANDLE_VALUE;
  const Underfoot cases[] = {
    {"deleted", [&](const std::string& path, int batch) {
       if (batch == ChangeBatch) {
         EXPECT_TRUE(DeleteFileA(path.c_str())) << "the saver keeps others from deleting it";
       }
     }},
    {"truncated", [&](const std::string& path, int batch) {
       if (batch == ChangeBatch) Truncate(path, 1234);  // in the middle of a line already shown
       if (batch == ChangeBatch + 3) Truncate(path, 0);
     }},
    {"grown", [&](const std::string& path, int batch) {
       Append(path, ChangingCategory(1000 * (batch + 1), 50) + "half a li");
     }},
    {"locked", [&](const std::string& path, int batch) {
       if (batch == ChangeBatch) {
         lock = OpenShared(path);
         EXPECT_TRUE(LockFile(lock, 0, 0, MAXDWORD, MAXDWORD)) << GetLastError();
       }
       if (batch == ChangeBatch + 4) {
         EXPECT_TRUE(UnlockFile(lock, 0, 0, MAXDWORD, MAXDWORD)) << GetLastError();
         CloseHandle(lock);
         lock = INVALID_HANDLE_VALUE;
       }
     }},
  };
  for (const Underfoot& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleFolder folder;
    folder.WriteCategory("Bad", ChangingCategory(0, 600));
    folder.WriteCategory("A", PlainA);
    SettingsFile settings(CategorySettings);
    std::string path = folder.Directory() + "Bad.qdt";
    RunThroughTheSaver(folder, "/s", [&](int batch) { c.change(path, batch); });
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    lock = INVALID_HANDLE_VALUE;
  }
}

TEST(HostileInput, SettingsRewrittenByAnotherProcessWhileTheSaverRunsLeaveItAnsweringInsideItsWindow) {
  ModuleFolder folder;
  folder.WriteCategory("A", PlainA);
  folder.WriteCategory("B", PlainB);
  SettingsFile settings(CategorySettings);
  // Short categories, so that the list is read again every few ticks, while the file is
  // written whole, cut short, held open without sharing and filled with garbage.
  const std::string versions[] = {
    "[Misc]\r\nRate=Fast\r\n[Settings]\r\nA=Yes\r\nB=Yes\r\n[Font]\r\nSize=-30\r\n",
    "[Settings]\r\nB=Yes\r\nA",
    "",
    Garbage(4096, 3),
    "[Misc]\r\nRate=Very Fast\r\n[Settings]\r\nB=Yes\r\n",
  };
  std::atomic<bool> running{true};
  std::atomic<int> rewrites{0};
  std::thread writer([&] {
    for (size_t i = 0; running; ++i) {
      if (WriteFileBytes(SettingsFile::Path(), versions[i % std::size(versions)])) ++rewrites;
      Sleep(1);
    }
  });
  RunThroughTheSaver(folder, "/s", [&](int) { InvalidateRect(nullptr, nullptr, TRUE); });
  running = false;
  writer.join();
  EXPECT_GT(rewrites, 100);
}

TEST(HostileInput, JunkAfterTheModeLetterStillRunsTheSaver) {
  ModuleFolder folder;
  folder.WriteCategory("A", PlainA);
  SettingsFile settings("[Settings]\r\nA=Yes\r\n");
  for (const char* arguments : {"/sjunk", "-S 4294967296", "/s:/p 12", "//s\t/c", "/S 99999999999999999999"}) {
    SCOPED_TRACE(arguments);
    RunThroughTheSaver(folder, arguments);
  }
}

TEST(HostileInput, JunkAfterTheConfigurationLetterStillOpensTheDialogThatEscapeCancels) {
  ModuleFolder folder;
  folder.WriteCategory("A", PlainA);
  SettingsFile settings("[Settings]\r\nA=Yes\r\n");
  for (const char* arguments : {"/cjunk", "-C:4294967296", "/c 99999999999999999999 /s", "", "/", "--"}) {
    SCOPED_TRACE(arguments);
    SaverProcess configuration(folder.ModulePath(), arguments);
    ASSERT_TRUE(configuration.Started());
    HWND dialog = configuration.WaitForWindow("#32770");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Answers(dialog));
    EXPECT_EQ(configuration.TopLevelWindow(), nullptr) << "a saver window beside the dialog";
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(configuration.ExitCode(), IDCANCEL);
  }
}

}  // namespace
