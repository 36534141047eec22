// The contract between the screen saver frame and the module's own code.
#pragma once
#include <windows.h>

extern "C" {
// Supplied by the module: every message of the saver window reaches it.
LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Supplied by the module for configuration mode.
BOOL WINAPI RegisterDialogClasses(HINSTANCE instance);
BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Supplied by the frame: the default handling of the saver window's messages.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// The running module; its directory holds the category files.
extern HINSTANCE SaverInstance;

// Fills directory with the running module's drive and directory, trailing backslash
// included. Returns false when the module's path cannot be had.
bool GetModuleDirectory(char (&directory)[MAX_PATH]);

// Creates the saver window: full screen when parent is null, else a preview child
// filling the parent's client area. Returns null on failure.
HWND CreateSaverWindow(HINSTANCE instance, HWND parent);

// Runs the mode the command line names and returns the process exit code.
int RunScreenSaver(HINSTANCE instance, const char* commandLine);
