// The real Verbolux.SCR started as a process of its own, stepped and watched from here.
#include "saver_process.h"
#include "support.h"
#include <gtest/gtest.h>

namespace {

const char Settings[] =
    "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nAlpha=Yes\r\nBeta=Yes\r\nGamma=Yes\r\n"
    "[Font]\r\nFaceName=Arial\r\nSize=-48\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=65535\r\n";

TEST(SaverProcess, ShowsEveryCategoryInTurnAndClosesOnAKey) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\nAlpha two|Second\r\n");
  folder.WriteCategory("Beta", "Beta only|Third\r\n");
  folder.WriteCategory("Gamma", "Gamma only|Fourth\r\n");
  SettingsFile settings(Settings);
  std::vector<std::string> expected = {"Alpha one|First", "Alpha two|Second", "Beta", "Beta only|Third", "Gamma",
                                       "Gamma only|Fourth", "", "Alpha one|First"};
  std::vector<Picture> frames = ReferenceFrames(expected);

  SaverProcess saver(folder.ModulePath(), "/s");
  ASSERT_TRUE(saver.started);
  HWND window = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (window = saver.TopLevelWindow()) != nullptr; }));
  ASSERT_TRUE(ScreenShows(frames[0], "the first line"));
  for (size_t step = 1; step < expected.size(); ++step) {
    DWORD_PTR result;
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_TIMER, 0, 0, SMTO_NORMAL, 2000, &result));
    ASSERT_TRUE(ScreenShows(frames[step], "step " + std::to_string(step) + " '" + expected[step] + "'"));
  }

  // A second saver leaves the first in charge.
  SaverProcess second(folder.ModulePath(), "/s");
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_EQ(saver.TopLevelWindow(), window);

  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

TEST(SaverProcess, PreviewIsAChildOfTheGivenWindowThatIgnoresInputAndEndsWithIt) {
  ModuleFolder folder;
  folder.WriteCategory("Alpha", "Alpha one|First\r\n");
  SettingsFile settings(Settings);
  for (const char* form : {"/p %u", "/p:%u", "-P %u"}) {
    HWND parent = CreatePlainWindow(10, 10, 152, 112);
    char arguments[64];
    snprintf(arguments, sizeof arguments, form, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(parent)));
    SaverProcess preview(folder.ModulePath(), arguments);
    ASSERT_TRUE(preview.started);
    HWND child = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (child = FindWindowExA(parent, nullptr, SaverClass, nullptr)) != nullptr; }))
        << arguments;
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 152);
    EXPECT_EQ(client.bottom, 112);
    PostMessageA(child, WM_KEYDOWN, VK_SPACE, 0);  // a preview never closes on input
    EXPECT_EQ(preview.ExitCode(500), -1) << arguments;
    DestroyWindow(parent);  // what the system's dialog does when it closes
    EXPECT_EQ(preview.ExitCode(), 0) << arguments;
  }
}

TEST(SaverProcess, BadCommandLinesEndWithoutAWindow) {
  ModuleFolder folder;
  SettingsFile settings(Settings);
  // A handle that is not a window's: this process's own, as a number.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::string notAWindow = std::to_string(reinterpret_cast<UINT_PTR>(event));
  struct Case { std::string arguments; bool succeeds; };
  const Case cases[] = {
    {"/p", false}, {"/p 0", false}, {"/p 123456", false}, {"/p junk", false}, {"/p 4294967296", false},
    {"/p 99999999999999999999", false}, {"/x", false}, {"/a", true}, {"/a 12345", true}, {"-ajunk", true},
    {"/p " + notAWindow, false}, {"/p:" + notAWindow + "junk", false}, {"/p 4294967297", false},  // not handle 1
    {"/p 18446744073709551617", false}, {"/p 12 34", false}, {"/a 4294967296", true}, {"/a " + notAWindow, true},
    {"junk", false}, {"1234", false}, {"/?", false},
  };
  for (const Case& c : cases) {
    SaverProcess saver(folder.ModulePath(), c.arguments);
    ASSERT_TRUE(saver.started);
    int code = saver.ExitCode();
    EXPECT_NE(code, -1) << c.arguments;
    EXPECT_EQ(code == 0, c.succeeds) << c.arguments << " ended with " << code;
    EXPECT_EQ(FindWindowA(SaverClass, nullptr), nullptr) << c.arguments;
  }
  CloseHandle(event);
}

}  // namespace
