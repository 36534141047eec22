// The saver window made by the frame in this process, as a preview child and full screen.
#include "frame/screensaver.h"
#include "saver/sequence.h"
#include "support.h"
#include <gtest/gtest.h>

namespace {

// At this slow rate the timer leaves a line standing while a test compares pictures. The colour
// 16777215 is 0xFFFFFF, white.
const char SlowSettings[] =
    "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nA=Yes\r\n"
    "[Font]\r\nSize=-60\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=16777215\r\n";

class SaverWindow : public testing::Test {
 protected:
  void SetUp() override {
    // Lines of different length give different pictures, which the comparisons below rely on.
    folder.WriteCategory("A", "First line, short|One\r\nThe second line is a good deal longer|Two\r\n");
  }
  void TearDown() override {
    // Several tests end with the saver already gone, hence the check. The quit message is taken
    // after pumping, so that the next test does not meet this one's.
    if (IsWindow(saver)) DestroyWindow(saver);
    if (parent) DestroyWindow(parent);
    PumpMessages();
    TakeQuitMessage();
  }
  ModuleFolder folder;
  SettingsFile settings{SlowSettings};
  HWND parent = nullptr;
  HWND saver = nullptr;
};

TEST_F(SaverWindow, PreviewIsAChildOfTheSaverClassAtTheParentsClientSizeShowingTheFirstLineAtOnce) {
  parent = CreatePlainWindow(20, 20, 200, 150);
  saver = CreateSaverWindow(folder.Module(), parent);
  ASSERT_NE(saver, nullptr);
  EXPECT_EQ(ClassOf(saver), "WindowsScreenSaverClass");
  EXPECT_EQ(GetParent(saver), parent);
  RECT client;
  GetClientRect(saver, &client);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 150);
  // The erase paints black first; the line drawn after it must stay.
  ASSERT_TRUE(PumpUntil([&] { return LitPixelCount(CaptureWindow(saver)) > 0; }));
  Picture first = CaptureWindow(saver);
  // The margin is a twentieth of the height, 150 / 20 = 7, so the rows above 7 must stay black.
  EXPECT_TRUE(LitBox(first, {0, 0, 200, 7}).empty);  // inside the text rectangle only
  EXPECT_FALSE(LitBox(first, {0, 7, 200, 75}).empty);
}

TEST_F(SaverWindow, EveryEraseShowsTheNextLineAtOnce) {
  parent = CreatePlainWindow(20, 20, 200, 150);
  saver = CreateSaverWindow(folder.Module(), parent);
  ASSERT_TRUE(PumpUntil([&] { return LitPixelCount(CaptureWindow(saver)) > 0; }));
  Picture first = CaptureWindow(saver);
  // RDW_ERASENOW and RDW_UPDATENOW have the erase and the paint done before the call returns, so
  // the picture can be taken without pumping.
  RedrawWindow(saver, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ERASENOW | RDW_UPDATENOW);
  Picture second = CaptureWindow(saver);
  EXPECT_GT(LitPixelCount(second), 0);
  EXPECT_NE(second, first);
}

TEST_F(SaverWindow, PreviewIgnoresInputAndEndsWithItsParent) {
  parent = CreatePlainWindow(20, 20, 200, 150);
  saver = CreateSaverWindow(folder.Module(), parent);
  PumpMessages();
  // All of these close a full-screen saver, as the tests further down show; the second move is far
  // enough from the first to count as real.
  SendMessageA(saver, WM_KEYDOWN, 'A', 0);
  SendMessageA(saver, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(150, 100));
  SendMessageA(saver, WM_ACTIVATEAPP, FALSE, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindow(saver));
  EXPECT_FALSE(TakeQuitMessage());
  // Destroying a parent destroys its children. The handle is cleared so that TearDown does not
  // destroy it again.
  DestroyWindow(parent);
  parent = nullptr;
  EXPECT_FALSE(IsWindow(saver));
  EXPECT_TRUE(TakeQuitMessage());  // the frame's loop ends, and with it the process
  EXPECT_STREQ(CurrentDataPath, "");  // the sequence ended with the window
}

TEST_F(SaverWindow, FullScreenSaverCoversTheScreenAndClosesOnAKey) {
  saver = CreateSaverWindow(folder.Module(), nullptr);
  ASSERT_NE(saver, nullptr);
  RECT window;
  GetWindowRect(saver, &window);
  // The virtual screen spans all monitors, and its left edge is negative when one stands left of
  // the primary.
  EXPECT_EQ(window.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(window.right - window.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_TRUE(GetWindowLongA(saver, GWL_EXSTYLE) & WS_EX_TOPMOST);
  PumpMessages();
  SendMessageA(saver, WM_KEYDOWN, VK_SPACE, 0);
  // Pumps until the window is gone, since it may close only while later messages are handled.
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(saver); }));
  EXPECT_TRUE(TakeQuitMessage());
}

TEST_F(SaverWindow, FullScreenSaverIgnoresTheFirstMoveAndJitterButNotARealMove) {
  // The messages below all carry position 0, 0, so only the real pointer position tells them
  // apart. From 300, 300 a shift of 3 pixels each way is jitter, and 40 to the right is a move.
  ASSERT_TRUE(SetCursorPos(300, 300));
  saver = CreateSaverWindow(folder.Module(), nullptr);
  PumpMessages();
  SendMessageA(saver, WM_MOUSEMOVE, 0, 0);  // where the pointer first was, if the window had no move yet
  ASSERT_TRUE(SetCursorPos(303, 297));
  SendMessageA(saver, WM_MOUSEMOVE, 0, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindow(saver));
  ASSERT_TRUE(SetCursorPos(340, 300));
  SendMessageA(saver, WM_MOUSEMOVE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(saver); }));
}

TEST_F(SaverWindow, FullScreenSaverClosesOnAButtonOrLossOfActivation) {
  // WM_ACTIVATEAPP with a wParam of zero says that activation is lost. Each round opens a new
  // window, and its quit message is taken before the next.
  for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_SYSKEYDOWN, WM_ACTIVATEAPP}) {
    saver = CreateSaverWindow(folder.Module(), nullptr);
    PumpMessages();
    SendMessageA(saver, message, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(saver); })) << message;
    TakeQuitMessage();
  }
}

// The first frame of a preview opened now, once its line is drawn; the preview stays open.
Picture FirstPreviewFrame(const ModuleFolder& folder, HWND* parent, HWND* saver) {
  *parent = CreatePlainWindow(20, 20, 200, 150);
  *saver = CreateSaverWindow(folder.Module(), *parent);
  // The result is not checked here: a preview that stays black gives a black picture, which the
  // callers' comparisons reject.
  PumpUntil([&] { return LitPixelCount(CaptureWindow(*saver)) > 0; });
  return CaptureWindow(*saver);
}

void ClosePreview(HWND* parent) {
  // The saver goes with its parent, so only the parent is destroyed.
  DestroyWindow(*parent);
  *parent = nullptr;
  PumpMessages();
  TakeQuitMessage();
}

TEST_F(SaverWindow, PreviewStartedAtRandomBeginsAtEitherLineOfTheCategory) {
  Picture first = FirstPreviewFrame(folder, &parent, &saver);
  // Sending the timer message directly brings the next line without waiting for the interval.
  SendMessageA(saver, WM_TIMER, 0, 0);
  Picture second = CaptureWindow(saver);
  ClosePreview(&parent);
  ASSERT_GT(LitPixelCount(first), 0);
  ASSERT_GT(LitPixelCount(second), 0);
  // If the two pictures were equal, the loop below could not tell which line a preview began with.
  ASSERT_NE(first, second);

  settings.Replace(
      "[Misc]\r\nRate=Very Slow\r\nStartAt=Random\r\n[Settings]\r\nA=Yes\r\n"
      "[Font]\r\nSize=-60\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=16777215\r\n");
  // The second line's chance is about a third, so both show within 40 previews but for a
  // chance below one in ten million.
  bool sawFirst = false, sawSecond = false;
  // The category is 23 + 43 = 66 bytes, and random bytes 1 to 23 lead to the second line: 23 / 66
  // is the third spoken of above. Any other byte leads to the first line.
  for (int preview = 0; preview < 40; ++preview) {
    Picture shown = FirstPreviewFrame(folder, &parent, &saver);
    ClosePreview(&parent);
    EXPECT_TRUE(shown == first || shown == second) << "preview " << preview << " began with neither line";
    sawFirst = sawFirst || shown == first;
    sawSecond = sawSecond || shown == second;
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawSecond);
}

}  // namespace
