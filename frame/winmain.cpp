/*
 * Starts the frame with GetCommandLineA's text, which, unlike WinMain's own argument, includes the
 * program name.
 */
#include "screensaver.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return RunScreenSaver(instance, GetCommandLineA());
}
