#pragma once
#include <windows.h>

// The About dialog: OK ends it with 42, Escape and the close box with 2.
BOOL CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
