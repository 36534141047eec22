// The About dialog, loaded from the module's own template with AboutDialogProc in this
// process, owned by a dialog made from the configuration template as it is in use.
#include "config/about.h"
#include "resources/resource.h"
#include "support.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// What the dialog returns when a test's action failed to end it in time.
const INT_PTR NotEnded = -100;
// GetDlgCtrlID may give such a control as -1; cut to a WORD that is 0xFFFF as well, so one
// constant covers both forms.
const WORD NoId = 0xFFFF;  // a control of a classic template that has no id

// The open dialog's action, run once from a timer of the dialog's own message loop.
std::function<void(HWND)> PendingAction;
// A timer callback gets no context of its own, so the state of a run is kept in globals.
// RunAboutDialog sets the owner and clears ActionRun before the timer starts; ActionRunAt has a
// meaning only once ActionRun is true.
HWND AboutOwner;
bool ActionRun;
DWORD ActionRunAt;

// Takes the window to pass over into the enumeration and brings the dialog found back out, both
// through the single LPARAM.
struct ThreadDialogSearch {
  HWND owner;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match, TRUE goes on. The owner has to be
// passed over by its handle, since it is itself a visible dialog of this thread with the same
// class name.
BOOL CALLBACK FindShownDialog(HWND window, LPARAM context) {
  ThreadDialogSearch* search = reinterpret_cast<ThreadDialogSearch*>(context);
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (window == search->owner || strcmp(name, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The dialog is looked up afresh at every tick, so a tick that comes before it is shown, or after
// it has gone, does nothing. The first tick that finds it runs the action; later ones only watch
// the time limit.
void CALLBACK StepOpenDialog(HWND, UINT, UINT_PTR, DWORD) {
  ThreadDialogSearch search = {AboutOwner, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  if (!ActionRun) {
    // Set before the action is called: an action that dispatches messages lets this timer fire
    // again inside it, and the action must not start a second time.
    ActionRun = true;
    // The unsigned difference taken from this stays right when the tick count wraps: from
    // 0xFFFFFF00 to 0x00000100 is 512 ms.
    ActionRunAt = GetTickCount();
    PendingAction(search.found);
  } else if (GetTickCount() - ActionRunAt > 3000) {
    EndDialog(search.found, NotEnded);  // so that a failing test does not hang
  }
}

// Shows dialog 115 modally, runs action on it once it is on the screen, and gives its result.
INT_PTR RunAboutDialog(HINSTANCE module, HWND owner, std::function<void(HWND)> action) {
  PendingAction = std::move(action);
  AboutOwner = owner;
  ActionRun = false;
  // A timer without a window posts its messages to this thread, and the modal loop inside
  // DialogBoxParamA dispatches them to StepOpenDialog. It has to be set before that call, which
  // returns only when the dialog has ended.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, StepOpenDialog);
  INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutDialogProc, 0);
  KillTimer(nullptr, timer);
  // Lets go of the action, whose captures may refer to locals of the test that passed it in.
  PendingAction = nullptr;
  PumpMessages();
  return result;
}

// FALSE for every message but WM_INITDIALOG leaves them to the dialog manager's default handling.
INT_PTR CALLBACK StandInConfigurationProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

// The configuration dialog's template with a procedure that does nothing: the owner
// the About dialog has in use.
HWND OpenConfigurationTemplate(HINSTANCE module) {
  HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr, StandInConfigurationProc, 0);
  // The template lacks WS_VISIBLE, so a modeless dialog made from it stays hidden until it is
  // shown here.
  if (dialog) ShowWindow(dialog, SW_SHOW);
  PumpMessages();
  return dialog;
}

// Injected input goes to whichever window has the keyboard focus, not to a given handle, so the
// dialog must be in front. Zeroed flags mean key down; only the second entry needs a flag, for the
// release.
void PressKey(WORD key) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// Takes screen coordinates. The two button events carry no movement, so they act where the cursor
// has just been put, on the window that is topmost there.
void ClickAt(POINT point) {
  SetCursorPos(point.x, point.y);
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// The result is in screen coordinates, as ClickAt needs them: edges at 100 and 150 give 125.
POINT CentreOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A text longer than 511 characters is cut to the buffer; the buffer starts empty, so a window
// without a text gives "".
std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// A rectangle in dialog units, as the template gives it, in the dialog's pixels.
RECT Pixels(HWND dialog, int x, int y, int width, int height) {
  // MapDialogRect converts edges, not sizes, so the width goes in as a right edge: x 84 with width
  // 50 becomes the edges 84 and 134.
  RECT rect = {x, y, x + width, y + height};
  MapDialogRect(dialog, &rect);
  return rect;
}

// Brings the control's screen rectangle into the dialog's client coordinates, the ones Pixels
// gives, so that the two can be compared. The RECT is passed as two points, its top left and
// bottom right corners.
RECT RectInDialog(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Shared edges count as inside, so a text as wide as its band still passes.
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// TearDown destroys the configuration dialog while folder still exists, since members are
// destroyed only after it has run. The handle is null when the dialog could not be made.
class AboutDialog : public testing::Test {
 protected:
  void SetUp() override { configuration = OpenConfigurationTemplate(folder.Module()); }
  void TearDown() override {
    if (configuration) DestroyWindow(configuration);
    PumpMessages();
  }
  ModuleFolder folder;
  HWND configuration = nullptr;
};

// Runs the dialog once for each way of ending it. What holds only while it is open is recorded
// inside the action and checked after the modal call has returned.
TEST_F(AboutDialog, EndsWith42OnOkAnd2OnEscapeOrTheCloseBoxLeavingTheConfigurationDialogOpen) {
  struct Case {
    const char* what;
    std::function<void(HWND)> action;
    INT_PTR result;
  };
  const Case cases[] = {
      {"a click on OK", [](HWND about) { ClickAt(CentreOf(GetDlgItem(about, IDOK))); }, DialogResultOk},
      {"Enter, which presses the default button", [](HWND) { PressKey(VK_RETURN); }, DialogResultOk},
      {"Escape", [](HWND) { PressKey(VK_ESCAPE); }, IDCANCEL},
      {"the close box", [](HWND about) { PostMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
  };
  ASSERT_NE(configuration, nullptr);
  for (const Case& c : cases) {
    HWND shown = nullptr;
    HWND ownerWhileShown = nullptr;
    // Starts as the opposite of what is expected, so a run whose action was never called fails the
    // check.
    bool ownerEnabledWhileShown = true;
    INT_PTR result = RunAboutDialog(folder.Module(), configuration, [&](HWND about) {
      shown = about;
      ownerWhileShown = GetWindow(about, GW_OWNER);
      ownerEnabledWhileShown = IsWindowEnabled(configuration);
      c.action(about);
    });
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(ownerWhileShown, configuration) << c.what;
    EXPECT_FALSE(ownerEnabledWhileShown) << c.what;  // modal: the configuration waits
    EXPECT_FALSE(IsWindow(shown)) << c.what;
    EXPECT_TRUE(IsWindow(configuration) && IsWindowVisible(configuration)) << c.what;
    EXPECT_TRUE(IsWindowEnabled(configuration)) << c.what;
  }
}

// Calls the dialog procedure directly to see its return values, which start as the opposite of
// those expected so that a skipped action fails. The dialog must still be visible after the calls
// and is then closed with OK.
TEST_F(AboutDialog, OtherCommandsAndMessagesLeaveItOpen) {
  bool openAfterCommand = false;
  BOOL commandResult = FALSE, initResult = TRUE, paintResult = TRUE;
  INT_PTR result = RunAboutDialog(folder.Module(), configuration, [&](HWND about) {
    // The dialog manager reads TRUE as "handled" for a command, and FALSE from
    // WM_INITDIALOG as "give no control the focus".
    commandResult = AboutDialogProc(about, WM_COMMAND, MAKEWPARAM(1234, BN_CLICKED), 0);
    initResult = AboutDialogProc(about, WM_INITDIALOG, 0, 0);
    paintResult = AboutDialogProc(about, WM_PAINT, 0, 0);
    PumpMessages();
    openAfterCommand = IsWindowVisible(about);
    // Posted, not sent, so the command is handled by the modal loop after this action has
    // returned.
    PostMessageA(about, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(commandResult, TRUE);
  EXPECT_EQ(initResult, FALSE);
  EXPECT_EQ(paintResult, FALSE);
  EXPECT_TRUE(openAfterCommand);
  EXPECT_EQ(result, DialogResultOk);
}

// Walks the dialog's children from the first to the last: four fixed controls, then only texts.
// Differences are gathered in problems and compared after the dialog has closed, so one run
// reports them all.
TEST_F(AboutDialog, ShowsItsCaptionAtItsSizeWithOkAndThreeBandsOfText) {
  struct Control {
    WORD id;
    const char* className;
    DWORD kind;  // the button style
    bool tabStop;
    const char* text;
    int x, y, width, height;
  };
  const Control fixed[] = {
      {IDOK, "Button", BS_DEFPUSHBUTTON, true, "OK", 84, 133, 50, 14},
      {NoId, "Button", BS_GROUPBOX, false, "", 0, 0, 221, 51},
      {NoId, "Button", BS_GROUPBOX, false, "", 0, 46, 221, 42},
      {NoId, "Button", BS_GROUPBOX, false, "", 0, 83, 221, 43},
  };
  std::string caption;
  RECT client = {}, expectedClient = {};
  std::vector<std::string> problems;
  std::vector<std::string> texts;
  PumpMessages();
  RunAboutDialog(folder.Module(), configuration, [&](HWND about) {
    caption = TextOf(about);
    GetClientRect(about, &client);
    expectedClient = Pixels(about, 0, 0, 221, 149);
    HWND child = GetWindow(about, GW_CHILD);
    for (const Control& c : fixed) {  // in template order
      std::string name = std::string(c.className) + " \"" + c.text + "\" ";
      if (!child) {
        problems.push_back(name + "missing");
        break;
      }
      LONG style = GetWindowLongA(child, GWL_STYLE);
      RECT expected = Pixels(about, c.x, c.y, c.width, c.height), shown = RectInDialog(about, child);
      if (static_cast<WORD>(GetDlgCtrlID(child)) != c.id) problems.push_back(name + "has another id");
      // The kind of a button is a number held in the low bits of its style, not a flag, so it is
      // compared under BS_TYPEMASK.
      if (ClassOf(child) != c.className || static_cast<DWORD>(style & BS_TYPEMASK) != c.kind)
        problems.push_back(name + "is another kind of control");
      if (((style & WS_TABSTOP) != 0) != c.tabStop) problems.push_back(name + "has another tab stop");
      if (TextOf(child) != c.text) problems.push_back(name + "reads \"" + TextOf(child) + "\"");
      if (!EqualRect(&expected, &shown)) problems.push_back(name + "is at " + Describe(shown));
      child = GetWindow(child, GW_HWNDNEXT);
    }
    // The rest are the texts, each within a band, each band with a text.
    RECT bands[] = {Pixels(about, 0, 0, 221, 51), Pixels(about, 0, 46, 221, 42), Pixels(about, 0, 83, 221, 43)};
    // The boxes overlap by five units (the first ends at 51, the second starts at 46), so a text
    // lying wholly in the overlap counts for both bands.
    bool bandHasText[3] = {};
    // The walk goes on from where the loop above stopped, at the first child after the four fixed
    // ones.
    for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
      std::string text = TextOf(child);
      texts.push_back(text);
      LONG style = GetWindowLongA(child, GWL_STYLE);
      if (ClassOf(child) != "Static" || (style & SS_TYPEMASK) != SS_LEFT)
        problems.push_back("\"" + text + "\" is not a left-aligned static text");
      RECT shown = RectInDialog(about, child);
      bool inBand = false;
      for (int band = 0; band < 3; ++band)
        if (Contains(bands[band], shown)) inBand = bandHasText[band] = true;
      if (!inBand) problems.push_back("\"" + text + "\" lies outside the bands, at " + Describe(shown));
    }
    for (int band = 0; band < 3; ++band)
      if (!bandHasText[band]) problems.push_back("band " + std::to_string(band + 1) + " has no text");
    PostMessageA(about, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(caption, "About Dictara");
  EXPECT_TRUE(EqualRect(&client, &expectedClient)) << Describe(client) << " for " << Describe(expectedClient);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // The notice names the version the program is.
  bool namesVersion = false;
  // Adjacent literals join, so "version " and the project's version are sought as one string; a
  // single text holding it is enough.
  for (const std::string& text : texts)
    namesVersion = namesVersion || text.find("version " VERBOLUX_PROJECT_VERSION) != std::string::npos;
  EXPECT_TRUE(namesVersion);
}

// Texts that do not fit are listed with their measured and available sizes, and the list is
// compared once the dialog is closed.
TEST_F(AboutDialog, EveryTextIsShownWholeInItsBox) {
  std::vector<std::string> cutOff;
  int textCount = 0;
  RunAboutDialog(folder.Module(), configuration, [&](HWND about) {
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) != "Static") continue;
      ++textCount;
      // Measured as a left-aligned static draws it: word-wrapped to the box's width.
      std::string text = TextOf(child);
      RECT box;
      GetClientRect(child, &box);
      // DT_CALCRECT draws nothing: it wraps at the width given, moves the bottom edge to hold the
      // lines, and moves the right edge out only for a word wider than the box. Either edge past
      // the box means that text is cut off.
      RECT needed = box;
      HDC dc = GetDC(child);
      // A device context starts with the system font, so the control's own font is selected for
      // the measurement, and the former one put back before the release.
      HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
      DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS);
      SelectObject(dc, previous);
      ReleaseDC(child, dc);
      if (needed.right > box.right || needed.bottom > box.bottom)
        cutOff.push_back("\"" + text + "\" needs " + Describe(needed) + " in " + Describe(box));
    }
    PostMessageA(about, WM_COMMAND, IDOK, 0);
  });
  // Without this a dialog that has no static texts at all would pass.
  EXPECT_GT(textCount, 0);
  EXPECT_EQ(cutOff, std::vector<std::string>{});
}

}  // namespace
