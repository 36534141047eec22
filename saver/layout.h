// The geometry and text rules of a frame. No platform calls, so tests can state
// them as tables.
#pragma once

// Splits a line at "|" in place as strtok does (leading and repeated separators
// are skipped). quotation and attribution point into text, or are null when the
// field is missing; a CR and an LF at the attribution's end are cut off.
void SplitQuotation(char* text, char** quotation, char** attribution);

// The setting's height scaled from the full-screen height to the window's, the
// quotient truncated toward zero; kept as it is when there is no full-screen height.
// Either way no taller than the window: a taller glyph cannot be shown, and the
// platform spends memory on it by the square of its height.
int QuotationFontHeight(int settingHeight, int clientHeight, int fullHeight);
// A third of the quotation's height, truncated toward zero.
int AuthorFontHeight(int quotationHeight);
// The text rectangle's inset on each side: a twentieth of the size, truncated.
int TextMargin(int size);

// A rectangle as the platform's RECT holds one: right and bottom lie just outside.
struct LayoutRect {
  int left, top, right, bottom;
};

// The most monitors one frame lays out; a desktop of more shows the line on the first ones.
const int MonitorLimit = 16;

// One monitor's part of a frame: the text rectangle in the window's client coordinates
// and the heights of the two fonts for that monitor.
struct MonitorLayout {
  LayoutRect text;
  int quotationHeight;
  int authorHeight;
};

// Lays the line out once on each monitor's part of the window, as on a window of that
// part's size: a twentieth of its sides as margins, the fonts scaled to its height.
// monitors and client (the window's client rectangle) are in screen coordinates;
// monitors the window does not reach are left out. Returns the number of layouts written.
int LayOutMonitors(const LayoutRect* monitors, int monitorCount, LayoutRect client, int settingHeight,
                   int fullHeight, MonitorLayout* layouts, int capacity);
