// The saver and the dialogs on the desktop tests/desktop-test sets up: several monitors
// of differing sizes, one left of and above the primary, or a screen of 144 dpi.
#include "config/about.h"
#include "frame/screensaver.h"
#include "resources/resource.h"
#include "saver_process.h"
#include "support.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// The Color=255 in Settings is a COLORREF, 0x00BBGGRR, with red in its low byte. The same red is
// therefore 255 for SetTextColor and 0xFF0000 in a captured picture.
const uint32_t Red = 0xFF0000;  // as read back: 0x00RRGGBB
// Must equal Size in Settings, because SingleScreenFrame scales this number while the saver reads
// the other. Changing only one makes the expected frames differ from the shown ones.
const int SettingHeight = -40;
const char Quotation[] = "Imagination is more important than knowledge. For knowledge is limited.";
const char Author[] = "Albert Einstein";
// SingleScreenFrame repeats the face name and the colour by hand, so they change together with
// these lines.
const char Settings[] =
    "[Misc]\r\nRate=Very Slow\r\n[Settings]\r\nEinstein=Yes\r\n"
    "[Font]\r\nFaceName=Arial\r\nSize=-40\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=255\r\n";

// What the desktop was set up to be, told by the script that set it up.
int Told(const char* name) {
  // An unset variable leaves this empty and gives 0, which fails the callers' checks for at least
  // 2 monitors or a dpi above 0.
  char value[16] = "";
  GetEnvironmentVariableA(name, value, sizeof value);
  return atoi(value);
}

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM context) {
  // The rectangle is in virtual screen coordinates, so a monitor left of or above the primary has
  // negative edges.
  reinterpret_cast<std::vector<RECT>*>(context)->push_back(*rect);
  return TRUE;
}

std::vector<RECT> Monitors() {
  std::vector<RECT> monitors;
  // The enumeration calls back before it returns, so handing it the address of a local vector is
  // sound.
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// What GDI itself draws for the line on one screen of the monitor's size, with the fonts
// scaled to the monitor's height: the monitor's part of the saver's frame must be exactly this.
Picture SingleScreenFrame(const RECT& monitor) {
  int width = Width(monitor), height = Height(monitor);
  HWND window = CreatePlainWindow(monitor.left, monitor.top, width, height);
  HDC dc = GetDC(window);
  RECT client = {0, 0, width, height};
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 255);
  LOGFONTA font = {};
  strcpy(font.lfFaceName, "Arial");
  font.lfWeight = FW_BOLD;
  // Multiplies before dividing so that the fraction is not lost early. With a full-screen height
  // of 1000, a monitor 500 high gets -40 * 500 / 1000 = -20.
  font.lfHeight = static_cast<int>(static_cast<long long>(height) * SettingHeight / GetSystemMetrics(SM_CYFULLSCREEN));
  HFONT big = CreateFontIndirectA(&font);
  // Divides the height already scaled and rounded, not the setting: -20 becomes -6, as integer
  // division drops the fraction. Dividing in another order could give a font one unit different
  // and break the exact comparison.
  font.lfHeight /= 3;
  HFONT small = CreateFontIndirectA(&font);
  // Leaves a margin of a twentieth on each side: 800 by 600 gives (40, 30) to (760, 570). The
  // first test computes the same box for its bounds.
  RECT box = {width / 20, height / 20, width - width / 20, height - height / 20};
  HGDIOBJ previous = SelectObject(dc, big);
  DrawTextA(dc, Quotation, -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  SelectObject(dc, small);
  // DT_BOTTOM has an effect only together with DT_SINGLELINE.
  DrawTextA(dc, Author, -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
  // A font still selected into a device context must not be deleted, so the previous one goes back
  // first.
  SelectObject(dc, previous);
  DeleteObject(big);
  DeleteObject(small);
  ReleaseDC(window, dc);
  Picture picture = CaptureWindow(window);
  DestroyWindow(window);
  PumpMessages();
  return picture;
}

// The part of a picture of the whole virtual screen that a rectangle of the screen shows.
Picture Part(const Picture& screen, const RECT& rect) {
  // A picture's pixel (0, 0) is the top left of the virtual screen, not of the primary monitor. If
  // the virtual screen starts at x = -800, a monitor whose left is 0 begins at column 800.
  int left = rect.left - GetSystemMetrics(SM_XVIRTUALSCREEN), top = rect.top - GetSystemMetrics(SM_YVIRTUALSCREEN);
  Picture part;
  part.width = Width(rect);
  part.height = Height(rect);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) part.pixels.push_back(screen.At(left + x, top + y));
  return part;
}

// Monitors of differing sizes leave gaps in the rectangle that bounds them all; this counts the
// pixels in those gaps that are not black.
int LitOutside(const Picture& screen, const std::vector<RECT>& monitors) {
  int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN), lit = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      POINT point = {vx + x, vy + y};
      // PtInRect leaves out the right and bottom edges, so a pixel on the border of two adjoining
      // monitors belongs to just one of them.
      bool shown = std::any_of(monitors.begin(), monitors.end(), [&](const RECT& m) { return PtInRect(&m, point); });
      if (!shown && screen.At(x, y) != 0) ++lit;
    }
  return lit;
}

std::string Describe(const RECT& rect) {
  return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") to (" + std::to_string(rect.right) +
         ", " + std::to_string(rect.bottom) + ")";
}

TEST(SeveralMonitors, EachShowsTheWholeLineCentredInItsOwnRectangleWithFontsForItsHeight) {
  std::vector<RECT> monitors = Monitors();
  ASSERT_GE(Told("VERBOLUX_MONITORS"), 2) << "run by tests/desktop-test, which sets up the monitors";
  ASSERT_EQ(static_cast<int>(monitors.size()), Told("VERBOLUX_MONITORS"));
  EXPECT_TRUE(std::any_of(monitors.begin(), monitors.end(), [](const RECT& m) { return m.left < 0 && m.top < 0; }))
      << "no monitor lies left of and above the primary";

  ModuleFolder folder;
  folder.WriteCategory("Einstein", std::string(Quotation) + "|" + Author + "\r\n");
  SettingsFile settings(Settings);
  std::vector<Picture> expected;
  // Captured before the saver starts, because each expected frame is drawn in a real window on the
  // monitor the saver will cover.
  for (const RECT& monitor : monitors) expected.push_back(SingleScreenFrame(monitor));

  // The category and the settings are written before the process starts, and since they are
  // declared earlier they are also destroyed after it.
  SaverProcess saver(folder.ModulePath(), "/s");
  HWND window = saver.WaitForWindow();
  ASSERT_NE(window, nullptr);
  Picture screen;
  auto everyMonitorShowsItsFrame = [&] {
    // Kept outside the lambda, so the checks below look at the very capture that matched, or at
    // the last one tried.
    screen = CaptureScreen();
    for (size_t i = 0; i < monitors.size(); ++i)
      if (Part(screen, monitors[i]) != expected[i]) return false;
    return true;
  };
  bool shown = PumpUntil(everyMonitorShowsItsFrame, 10000);
  if (!shown) SavePicture(screen, TestProgramDirectory() + "several-monitors-shown.bmp");
  EXPECT_TRUE(shown) << "a monitor does not show the frame of one screen its size";

  EXPECT_EQ(LitOutside(screen, monitors), 0) << "lit where no monitor shows";
  // The monitor's height comes first in the pair, so that sorting orders by it.
  std::vector<std::pair<int, int>> heightAndAuthorLines;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const RECT& monitor = monitors[i];
    Picture part = Part(screen, monitor);
    int width = Width(monitor), height = Height(monitor);
    RECT text = {width / 20, height / 20, width - width / 20, height - height / 20};
    Box all = LitBox(part, {0, 0, width, height});
    ASSERT_FALSE(all.empty) << "monitor " << Describe(monitor);
    EXPECT_TRUE(all.left >= text.left && all.top >= text.top && all.right <= text.right && all.bottom <= text.bottom)
        << "monitor " << Describe(monitor);
    // Splitting at half height tells the two texts apart. It holds only while the quotation wraps
    // to few enough lines to stay in the upper half; a longer one would spill into the author's
    // box.
    Box quotation = LitBox(part, {0, 0, width, height / 2});
    Box author = LitBox(part, {0, height / 2, width, height});
    ASSERT_FALSE(quotation.empty || author.empty) << "monitor " << Describe(monitor);
    // The few pixels allowed cover the integer halving and the uneven blank space beside the outer
    // letters.
    EXPECT_NEAR((quotation.left + quotation.right) / 2, width / 2, 3) << "monitor " << Describe(monitor);
    EXPECT_NEAR((author.left + author.right) / 2, width / 2, 3) << "monitor " << Describe(monitor);
    EXPECT_LT(quotation.top - text.top, 10) << "monitor " << Describe(monitor);
    EXPECT_LT(text.bottom - author.bottom, 10) << "monitor " << Describe(monitor);
    EXPECT_EQ(PixelsNotBlackOr(part, Red) > 0, true) << "monitor " << Describe(monitor);
    heightAndAuthorLines.push_back({height, author.bottom - author.top});
  }
  // A taller monitor draws taller letters.
  std::sort(heightAndAuthorLines.begin(), heightAndAuthorLines.end());
  for (size_t i = 1; i < heightAndAuthorLines.size(); ++i) {
    // Monitors of nearly equal height may round to letters of the same size, so only clearly
    // taller ones are compared: 600 with 768, but not 600 with 650.
    if (heightAndAuthorLines[i].first > heightAndAuthorLines[i - 1].first + 60) {
      EXPECT_GT(heightAndAuthorLines[i].second, heightAndAuthorLines[i - 1].second);
    }
  }

  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.ExitCode(), 0);
}

TEST(SeveralMonitors, APreviewAcrossTwoMonitorsShowsTheFrameOfOneScreenItsSize) {
  std::vector<RECT> monitors = Monitors();
  ASSERT_GE(static_cast<int>(monitors.size()), 2);
  // Across the left edge of the primary, which another monitor touches.
  const RECT parentRect = {-150, 100, 150, 300};
  int covering = 0;
  for (const RECT& monitor : monitors) {
    RECT both;
    covering += IntersectRect(&both, &monitor, &parentRect) ? 1 : 0;
  }
  // Exactly two, so the parent really straddles a border; on a single monitor the test would prove
  // nothing about crossing one.
  ASSERT_EQ(covering, 2);

  ModuleFolder folder;
  folder.WriteCategory("Einstein", std::string(Quotation) + "|" + Author + "\r\n");
  SettingsFile settings(Settings);
  // Scaled to the parent's height of 200, not to the height of either monitor beneath it. Its
  // window is gone again before the parent takes the same place.
  Picture expected = SingleScreenFrame(parentRect);
  HWND parent = CreatePlainWindow(parentRect.left, parentRect.top, Width(parentRect), Height(parentRect));
  HWND preview = CreateSaverWindow(folder.Module(), parent);
  ASSERT_NE(preview, nullptr);
  Picture shown;
  EXPECT_TRUE(PumpUntil([&] { return (shown = CaptureWindow(preview)) == expected; }));
  // Two wholly black pictures would also be equal, so the match alone does not show that text was
  // drawn.
  EXPECT_GT(LitPixelCount(shown), 0);
  DestroyWindow(preview);
  DestroyWindow(parent);
  PumpMessages();
  TakeQuitMessage();
}

// Each control that is not wholly inside the dialog's client area, read from any process.
std::vector<std::string> ControlsOutside(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  // Maps the rectangle's two corners to screen coordinates, the ones GetWindowRect uses for the
  // controls.
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::vector<std::string> outside;
  // Walks the direct children only, hidden ones included.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    GetWindowRect(child, &rect);
    RECT both;
    IntersectRect(&both, &rect, &client);
    // The intersection equals the control's rectangle only when no part sticks out. A control of
    // zero size has an empty intersection, set to all zeros, and so is normally reported too.
    if (!EqualRect(&both, &rect))
      outside.push_back(ClassOf(child) + " \"" + TextOf(child) + "\" at " + Describe(rect) + " in " + Describe(client));
  }
  return outside;
}

// Each text of a label or a button that its control cannot show whole, in the control's own font.
std::vector<std::string> TextsCut(HWND dialog) {
  std::vector<std::string> cut;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    std::string text = TextOf(child);
    bool label = ClassOf(child) == "Static";
    // The type bits up to BS_DEFPUSHBUTTON are the plain and default push buttons; check boxes,
    // radio buttons and group boxes have higher values and are passed over.
    bool button = ClassOf(child) == "Button" && (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
    if (text.empty() || !(label || button)) continue;
    RECT box;
    GetClientRect(child, &box);
    // Takes off the button's raised edge, where text would not be fully visible.
    if (button) InflateRect(&box, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    RECT needed = box;
    HDC dc = GetDC(child);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
    // DT_CALCRECT measures without drawing. A label keeps its width and grows downwards, so in a
    // box of 100 by 20 a text 150 wide wraps and is too tall; a button's single line grows to the
    // right and is too wide.
    DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_EXPANDTABS | (label ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, previous);
    ReleaseDC(child, dc);
    if (needed.right - needed.left > box.right - box.left || needed.bottom - needed.top > box.bottom - box.top)
      cut.push_back("\"" + text + "\" needs " + Describe(needed) + " in " + Describe(box));
  }
  return cut;
}

// Returning TRUE for WM_INITDIALOG lets the system set the first focus; FALSE for the rest leaves
// them to the default dialog handling. The controls thus keep the texts of the template.
INT_PTR CALLBACK StandInProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class Dialogs : public testing::Test {
 protected:
  // The awareness is set once per process, hence the static. When setting it fails, the test still
  // goes on if the thread is already per-monitor aware.
  void SetUp() override {
    // As the module's manifest makes it: the first per-monitor awareness the system knows
    // (Wine 8 makes every process per-monitor aware from the start).
    static bool aware = SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
                        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    ASSERT_TRUE(aware || GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) ==
                             DPI_AWARENESS_PER_MONITOR_AWARE);
    ASSERT_GT(Told("VERBOLUX_DPI"), 0) << "run by tests/desktop-test, which sets the screen's dpi";
  }
  ModuleFolder folder;
};

TEST_F(Dialogs, EveryControlOfTheRunningConfigurationAndAboutDialogsLiesInsideTheDialog) {
  SettingsFile settings(Settings);
  folder.WriteCategory("Einstein", "x|y\r\n");
  SaverProcess configuration(folder.ModulePath(), "/c");
  HWND dialog = configuration.WaitForWindow("#32770");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(static_cast<int>(GetDpiForWindow(dialog)), Told("VERBOLUX_DPI"));
  EXPECT_EQ(ControlsOutside(dialog), std::vector<std::string>{});

  // Imitates a click on the button. It is posted because a sent message would not return while a
  // modal dialog opened by it is up.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ABOUT, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ABOUT)));
  HWND about = nullptr;
  // Both dialogs have the system's dialog class, so the title is needed to tell them apart.
  ASSERT_TRUE(PumpUntil([&] { return (about = FindWindowA("#32770", "About Dictara")) != nullptr; }));
  EXPECT_EQ(ControlsOutside(about), std::vector<std::string>{});
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  // The configuration dialog is cancelled only once the one above it is gone.
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(about); }));
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_NE(configuration.ExitCode(), -1);
}

TEST_F(Dialogs, EveryTextIsShownWhole) {
  for (int id : {IDD_CONFIGURE, IDD_ABOUT}) {
    // Created in this process without the dialogs' own procedures, so only the templates' layout
    // and texts are measured.
    HWND dialog = CreateDialogParamA(folder.Module(), MAKEINTRESOURCEA(id), nullptr, StandInProc, 0);
    ASSERT_NE(dialog, nullptr) << id;
    ShowWindow(dialog, SW_SHOW);
    PumpMessages();
    EXPECT_EQ(static_cast<int>(GetDpiForWindow(dialog)), Told("VERBOLUX_DPI"));
    EXPECT_EQ(ControlsOutside(dialog), std::vector<std::string>{}) << "dialog " << id;
    EXPECT_EQ(TextsCut(dialog), std::vector<std::string>{}) << "dialog " << id;
    DestroyWindow(dialog);
    PumpMessages();
  }
}

}  // namespace
