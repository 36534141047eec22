#pragma once
#include <windows.h>

// What OK ends the module's dialogs with, the configuration dialog's and the About dialog's.
const INT_PTR DialogResultOk = 42;

// The About dialog: OK ends it with 42, Escape and the close box with 2.
BOOL CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
