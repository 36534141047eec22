// Reading the screen saver command line. No platform calls, so tests can state it as a table.
#pragma once
#include <cstdint>

enum SaverMode {
  SaverModeInvalid,
  SaverModeConfigureUnowned,  // no argument at all
  SaverModeConfigure,         // C: owned by the foreground window
  SaverModeFullScreen,        // S
  SaverModePreview,           // P with a window handle
  SaverModePassword,          // A with a window handle
};

struct SaverArguments {
  SaverMode mode;
  uint32_t window;  // the handle after P or A, 0 when none was given
};

// Skips the program name and the blanks after it. The system may write the name quoted,
// as a short path, or unquoted with blanks in it: modulePath (the module's full path)
// and shortModulePath (its short form) are recognised as the name whatever their letter
// case; either may be empty when it is not known.
const char* SkipProgramName(const char* commandLine, const char* modulePath, const char* shortModulePath);

// Reads the arguments that follow the program name.
SaverArguments ParseSaverArguments(const char* arguments);
