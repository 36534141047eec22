// Draws one frame of the saver window: black, and on each monitor the quotation near
// the top and the attribution on the bottom line.
#pragma once
#include "utf8.h"
#include <windows.h>

// Clears the window and draws text, which is split in place at its separators. A piece
// of a category line may be UTF-8; a category's title is always in the ANSI code page.
void DrawQuotation(HWND window, char* text, TextEncoding encoding);
// Deletes the fonts and forgets the monitors; the next frame reads the settings and the
// desktop again.
void ReleaseFonts();
// Forgets the monitors and deletes the fonts made for their heights, keeping the settings
// they were made from: after a change of the desktop the next frame reads the new
// monitors and scales the same look to them.
void ForgetMonitors();
