// The command line, whatever it holds: the reading stays inside the text (the text is
// allocated to its exact size, so the sanitizer sees a read past it), and the mode and
// handle follow the first letter after blanks, hyphens and slashes.
#include "fuzz.h"
#include "frame/command_line.h"
#include <memory>

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The decimal number after the letter, past blanks and colons, if it is all that follows.
static uint64_t HandleAfter(const char* p, bool* wellFormed) {
  while (IsBlank(*p) || *p == ':') ++p;
  uint64_t value = 0;
  bool digits = false, tooLarge = false;
  for (; *p >= '0' && *p <= '9'; ++p, digits = true) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    tooLarge = tooLarge || value > 0xFFFFFFFFu;
  }
  while (IsBlank(*p)) ++p;
  *wellFormed = digits && !tooLarge && *p == '\0' && value != 0;
  return value;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = Text(std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<char[]> commandLine(new char[bytes.size() + 1]);
  memcpy(commandLine.get(), bytes.c_str(), bytes.size() + 1);

  const char* arguments = SkipProgramName(commandLine.get());
  REQUIRE(arguments >= commandLine.get() && arguments <= commandLine.get() + bytes.size());
  REQUIRE(!IsBlank(*arguments));
  SaverArguments parsed = ParseSaverArguments(arguments);

  const char* p = arguments;
  while (IsBlank(*p) || *p == '-' || *p == '/') ++p;
  char letter = Lower(*p);
  bool wellFormed = false;
  uint64_t handle = letter ? HandleAfter(p + 1, &wellFormed) : 0;
  switch (parsed.mode) {
    case SaverModeConfigureUnowned: REQUIRE(letter == '\0' && parsed.window == 0); break;
    case SaverModeConfigure: REQUIRE(letter == 'c' && parsed.window == 0); break;
    case SaverModeFullScreen: REQUIRE(letter == 's' && parsed.window == 0); break;
    case SaverModePreview: REQUIRE(letter == 'p' && wellFormed && parsed.window == handle); break;
    case SaverModePassword: REQUIRE(letter == 'a' && parsed.window == (wellFormed ? handle : 0)); break;
    case SaverModeInvalid:
      REQUIRE(letter != '\0' && letter != 'c' && letter != 's' && letter != 'a' && parsed.window == 0);
      REQUIRE(letter != 'p' || !wellFormed);
      break;
    default: REQUIRE(!"a mode that is none of the six");
  }
  return 0;
}
