// Frames drawn into a real window and read back pixel by pixel.
#include "saver/layout.h"
#include "saver/render.h"
#include "support.h"
#include <gtest/gtest.h>

namespace {

// Draws lines through the renderer into a plain window and compares the captured pixels with
// frames made by GDI directly, or with other frames of the renderer. The renderer keeps its fonts
// between draws, so a test sets up its SettingsFile before the first Draw, and the fixture
// releases the fonts around each test. All draws of one test share a window, so each frame must
// also cover the one before it.
const uint32_t Red = 0xFF0000;  // as read back: 0x00RRGGBB
// Color is a COLORREF with red in the lowest byte, so 255 reads back as 0xFF0000. Weight=400 asks
// for normal type, yet the expected frames are drawn in FW_BOLD: the renderer has to override the
// setting.
const char RedSettings[] =
    "[Font]\r\nFaceName=Arial\r\nSize=-40\r\nWeight=400\r\nItalic=0\r\nUnderline=0\r\nStrikethru=0\r\nColor=255\r\n";

class Render : public testing::Test {
 protected:
  void SetUp() override { ReleaseFonts(); }
  // The test's SettingsFile, a local of the test body, is already destroyed here; fonts built from
  // it must not reach a later test.
  void TearDown() override {
    ReleaseFonts();
    if (window) DestroyWindow(window);
  }
  // The window is made by the first call of a test, so width and height have no effect on later
  // calls. The line is copied because DrawQuotation is handed a writable buffer.
  Picture Draw(const char* line, int width = 1024, int height = 768, TextEncoding encoding = TextEncodingAnsi) {
    if (!window) window = CreatePlainWindow(0, 0, width, height);
    std::string text = line;
    DrawQuotation(window, text.data(), encoding);
    return CaptureWindow(window);
  }
  // What GDI itself draws for the line with fonts of the given heights: the renderer's
  // frame must be exactly this.
  Picture Reference(const wchar_t* quotation, const wchar_t* attribution, int quotationHeight, int authorHeight,
                    RECT box, COLORREF color, int width = 1024, int height = 768) {
    HWND reference = CreatePlainWindow(0, 0, width, height);
    HDC dc = GetDC(reference);
    RECT client = {0, 0, width, height};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    LOGFONTA font = {};
    // Fields left at zero keep GDI's defaults, so italic, underline and strikeout are off, as in
    // RedSettings.
    strcpy(font.lfFaceName, "Arial");
    font.lfWeight = FW_BOLD;
    font.lfHeight = quotationHeight;
    HFONT big = CreateFontIndirectA(&font);
    font.lfHeight = authorHeight;
    HFONT small = CreateFontIndirectA(&font);
    HGDIOBJ previous = SelectObject(dc, big);
    // A null text is skipped. DT_NOPREFIX keeps an ampersand from being taken as an underline
    // mark.
    if (quotation) DrawTextW(dc, quotation, -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, small);
    // DT_BOTTOM works only together with DT_SINGLELINE, so the attribution never wraps.
    if (attribution) DrawTextW(dc, attribution, -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
    // GDI does not delete a font that is still selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, previous);
    DeleteObject(big);
    DeleteObject(small);
    ReleaseDC(reference, dc);
    Picture picture = CaptureWindow(reference);
    DestroyWindow(reference);
    return picture;
  }
  HWND window = nullptr;
};

TEST_F(Render, FrameIsTheQuotationAtTheTopAndTheAttributionOnTheBottomLineOfTheTextRectangle) {
  SettingsFile settings(RedSettings);
  Picture frame = Draw("Fortune favours the bold.|Terence\n");
  int full = GetSystemMetrics(SM_CYFULLSCREEN);
  // The set size is scaled by window height over full-screen height and cut toward zero: with a
  // full height of 1040, 768 * -40 / 1040 gives -29, and the attribution's third of that is -9.
  int quotationHeight = static_cast<int>(768LL * -40 / full);
  // 1024 x 768: the text rectangle runs from (51, 38) to (973, 730).
  RECT box = {51, 38, 973, 730};
  EXPECT_EQ(frame, Reference(L"Fortune favours the bold.", L"Terence", quotationHeight, quotationHeight / 3, box, 255));

  Box all = LitBox(frame, {0, 0, 1024, 768});
  ASSERT_FALSE(all.empty);
  EXPECT_GE(all.left, 51);
  EXPECT_GE(all.top, 38);
  EXPECT_LE(all.right, 973);
  EXPECT_LE(all.bottom, 730);
  // Heights are negative, so subtracting one moves down: with -29 the quotation's band ends at 38
  // + 29 = 67, and the attribution's starts at 730 - 9 = 721. Neither text has letters that reach
  // below the baseline, which helps them fit these narrow bands.
  Box quotation = LitBox(frame, {0, 0, 1024, 38 - quotationHeight});
  Box attribution = LitBox(frame, {0, 730 + quotationHeight / 3, 1024, 768});
  ASSERT_FALSE(quotation.empty);
  ASSERT_FALSE(attribution.empty);
  EXPECT_TRUE(LitBox(frame, {0, 38 - quotationHeight, 1024, 730 + quotationHeight / 3}).empty);
  EXPECT_NEAR((quotation.left + quotation.right) / 2, 512, 3);
  EXPECT_NEAR((attribution.left + attribution.right) / 2, 512, 3);
  EXPECT_EQ(PixelsNotBlackOr(frame, Red) > 0, true);  // smoothed edges, but of the colour only:
  // The mask keeps green and blue, which must be zero even in the half-lit pixels at the edges of
  // letters.
  for (uint32_t pixel : frame.pixels) ASSERT_EQ(pixel & 0x00FFFF, 0u);
}

TEST_F(Render, SplitCasesDrawAsTheirFields) {
  SettingsFile settings(RedSettings);
  struct Case { const char* line; const char* sameAs; };
  const Case cases[] = {
    {"A||B", "A|B"},
    {"A|B|C", "A|B"},
    {"|Anonymous", "Anonymous"},
    {"Whole line\n", "Whole line"},
    {"Q|Author\r\n", "Q|Author"},
    {"Wisdom", "Wisdom|"},
  };
  // Together the cases say that empty fields are skipped, a third field is dropped and a line end
  // is not drawn.
  for (const Case& c : cases) EXPECT_EQ(Draw(c.line), Draw(c.sameAs)) << c.line;
  // Without a bar nothing is on the bottom line; "|Anonymous" is drawn large at the top.
  Picture anonymous = Draw("|Anonymous");
  Picture attributed = Draw("Q|Anonymous");
  Box top = LitBox(anonymous, {0, 0, 1024, 384});
  Box bottom = LitBox(attributed, {0, 384, 1024, 768});
  EXPECT_TRUE(LitBox(anonymous, {0, 384, 1024, 768}).empty);
  // The attribution font is a third of the quotation's height, so the same word is about three
  // times as wide at the top; a factor of 2 leaves room for rounding.
  EXPECT_GT(top.right - top.left, 2 * (bottom.right - bottom.left));
}

TEST_F(Render, Utf8PieceIsDrawnAsItsCharactersWithTheSameFontsAndSplit) {
  SettingsFile settings(RedSettings);
  int quotationHeight = static_cast<int>(768LL * -40 / GetSystemMetrics(SM_CYFULLSCREEN));
  RECT box = {51, 38, 973, 730};
  Picture frame = Draw("Caf\xC3\xA9 society \xE2\x80\x94 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D|Zo\xC3\xAB\r\n", 1024, 768,
                       TextEncodingUtf8);
  EXPECT_EQ(frame, Reference(L"Caf\u00E9 society \u2014 \u201Cna\u00EFve\u201D", L"Zo\u00EB", quotationHeight,
                             quotationHeight / 3, box, 255));
  // The same characters in Windows-1252, shown in the code page, make the same frame.
  EXPECT_EQ(Draw("Caf\xE9 society \x97 \x93na\xEFve\x94|Zo\xEB\r\n"), frame);
  // Without the UTF-8 encoding each byte counts as a character of its own, so C3 A9 gives two
  // characters instead of one and the frame differs.
  EXPECT_NE(Draw("Caf\xC3\xA9 society \xE2\x80\x94 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D|Zo\xC3\xAB\r\n"), frame);
  // Beyond the code page too, and a character of four bytes.
  EXPECT_EQ(Draw("\xCE\xA9mega \xF0\x9F\x98\x80|\xC5\x81\xC3\xB3" "d\xC5\xBA", 1024, 768, TextEncodingUtf8),
            Reference(L"\u03A9mega \U0001F600", L"\u0141\u00F3d\u017A", quotationHeight, quotationHeight / 3, box, 255));
}

TEST_F(Render, EmptyTextsLeaveTheWindowBlack) {
  SettingsFile settings(RedSettings);
  // Lit pixels are put there first, so that a black result proves the old frame was erased and not
  // just that nothing was drawn.
  Draw("Something to cover");
  for (const char* line : {"", "|", "|||", "\n"}) EXPECT_EQ(LitPixelCount(Draw(line)), 0) << line;
}

TEST_F(Render, AmpersandIsShownAsWritten) {
  SettingsFile settings(RedSettings);
  // If the ampersand were taken as a prefix it would vanish and leave the two spaces around it,
  // hence the double space in the second text. In the same way "&&" would shrink to "&".
  EXPECT_NE(Draw("Marks & Spencer"), Draw("Marks  Spencer"));
  EXPECT_NE(Draw("Tom && Jerry"), Draw("Tom & Jerry"));
}

TEST_F(Render, LongQuotationWrapsWithinTheTextRectangle) {
  SettingsFile settings(RedSettings);
  std::string words;
  for (int i = 0; i < 40; ++i) words += "wisdom ";
  Picture frame = Draw((words + "|Someone").c_str());
  Box all = LitBox(frame, {0, 0, 1024, 768});
  EXPECT_GE(all.left, 51);
  EXPECT_LE(all.right, 973);
  // Stopping at row 600 keeps the attribution at the bottom out of the measured height. The 40
  // words make 280 characters, too many for one line.
  Box upper = LitBox(frame, {0, 0, 1024, 600});
  EXPECT_GT(upper.bottom - upper.top, 3 * 30);  // several lines of a 40-pixel font
}

TEST_F(Render, DefaultSettingsDrawGreenWithEveryEffect) {
  SettingsFile settings(nullptr);
  Picture frame = Draw("Default look|Nobody");
  // An entirely black frame would pass the loop below, so some lit pixels are required first.
  ASSERT_GT(LitPixelCount(frame), 0);
  for (uint32_t pixel : frame.pixels) ASSERT_EQ(pixel & 0xFF00FF, 0u);
}

TEST_F(Render, FontsAreBuiltOnceUntilReleased) {
  SettingsFile settings(RedSettings);
  Picture first = Draw("Same text");
  // Size and colour both change (65280 is 0x00FF00, green), yet the next frame must match the
  // first: the colour is kept along with the fonts until ReleaseFonts.
  settings.Replace("[Font]\r\nFaceName=Arial\r\nSize=-80\r\nColor=65280\r\n");
  EXPECT_EQ(Draw("Same text"), first);
  ReleaseFonts();
  EXPECT_NE(Draw("Same text"), first);
}

TEST_F(Render, FontHeightFollowsTheWindowSoThePreviewLooksTheSameSmall) {
  SettingsFile settings(RedSettings);
  int full = GetSystemMetrics(SM_CYFULLSCREEN);
  // This has to be the test's first Draw, since that call fixes the window's size.
  Picture small = Draw("Fortune favours the bold.|Terence", 200, 100);
  int quotationHeight = static_cast<int>(100LL * -40 / full);
  // The margin is a twentieth of each side, rounded down: 200 / 20 = 10 and 100 / 20 = 5 here,
  // 1024 / 20 = 51 and 768 / 20 = 38 in the larger window.
  RECT box = {10, 5, 190, 95};
  EXPECT_EQ(small, Reference(L"Fortune favours the bold.", L"Terence", quotationHeight, quotationHeight / 3, box, 255,
                             200, 100));
}

}  // namespace
