// Draws one frame of the saver window: black, the quotation near the top, the
// attribution on the bottom line.
#pragma once
#include "utf8.h"
#include <windows.h>

// Clears the window and draws text, which is split in place at its separators. A piece
// of a category line may be UTF-8; a category's title is always in the ANSI code page.
void DrawQuotation(HWND window, char* text, TextEncoding encoding);
// Deletes both fonts; the next frame builds them again.
void ReleaseFonts();
