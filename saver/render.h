// Draws one frame of the saver window: black, the quotation near the top, the
// attribution on the bottom line.
#pragma once
#include <windows.h>

// Clears the window and draws text, which is split in place at its separators.
void DrawQuotation(HWND window, char* text);
// Deletes both fonts; the next frame builds them again.
void ReleaseFonts();
