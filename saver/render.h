// Draws one frame of the saver window: black, and on each monitor the quotation near
// the top and the attribution on the bottom line.
#pragma once
#include <windows.h>

// Clears the window and draws text, which is split in place at its separators.
void DrawQuotation(HWND window, char* text);
// Deletes the fonts; the next frame reads the settings and builds them again.
void ReleaseFonts();
// Deletes the fonts made for the monitors' heights but keeps the settings they were made
// from: after a change of monitors the next frame scales the same look to the new ones.
void ReleaseScaledFonts();
