// The command line, whatever it holds, and command lines put together from the parts
// the system writes. Whatever the bytes: the reading stays inside the text (allocated to
// its exact size, so the sanitizer sees a read past it), what is skipped is one program
// name, and neither letter case nor more hyphens, slashes and blanks before the mode
// letter change the result. Put together from parts: the reading gives the parts back.
#include "fuzz.h"
#include "frame/command_line.h"
#include <cctype>
#include <memory>

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

static bool operator==(SaverArguments a, SaverArguments b) { return a.mode == b.mode && a.window == b.window; }

// Each call parses a fresh heap copy, ending zero included, so the results compared in
// CheckAnyBytes come from separate buffers.
static SaverArguments Parse(const std::string& arguments) {
  std::unique_ptr<char[]> text(new char[arguments.size() + 1]);
  memcpy(text.get(), arguments.c_str(), arguments.size() + 1);
  return ParseSaverArguments(text.get());
}

static std::string WithCase(std::string text, int (*change)(int)) {
  // tolower and toupper are undefined for negative values, so a char goes through unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return text;
}

static bool EqualIgnoringLetterCase(const std::string& a, const std::string& b) {
  return WithCase(a, tolower) == WithCase(b, tolower);
}

static std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

// Works without knowing the right answer: it takes whatever SkipProgramName passed over, checks
// that it has the form of one name, then checks that rewritten arguments parse to the same result.
static void CheckAnyBytes(FuzzedDataProvider& input) {
  std::string modulePath = Text(input.ConsumeRandomLengthString(300));
  std::string shortPath = Text(input.ConsumeRandomLengthString(300));
  std::string bytes = Text(input.ConsumeRemainingBytesAsString());
  std::unique_ptr<char[]> commandLine(new char[bytes.size() + 1]);
  memcpy(commandLine.get(), bytes.c_str(), bytes.size() + 1);

  const char* arguments = SkipProgramName(commandLine.get(), modulePath.c_str(), shortPath.c_str());
  // The end itself is allowed: there the arguments are the empty string at the final zero.
  REQUIRE(arguments >= commandLine.get() && arguments <= commandLine.get() + bytes.size());
  REQUIRE(!IsBlank(*arguments));
  std::string name = WithoutTrailingBlanks(std::string(commandLine.get(), static_cast<size_t>(arguments - commandLine.get())));
  // The next quote must be the last character or missing: in "a b" with its quotes it is at 4 of
  // size 5, and without a closing quote find gives npos, which passes too.
  bool quoted = !name.empty() && name[0] == '"' && name.find('"', 1) >= name.size() - 1;
  // The blanks after the name were trimmed above, so a path that itself ends in blanks has to be
  // trimmed as well to compare equal.
  bool ownName = !name.empty() && (EqualIgnoringLetterCase(name, WithoutTrailingBlanks(modulePath)) ||
                                   EqualIgnoringLetterCase(name, WithoutTrailingBlanks(shortPath)));
  REQUIRE(quoted || ownName || name.find_first_of(" \t") == std::string::npos);

  SaverArguments parsed = Parse(arguments);
  REQUIRE(parsed == Parse(WithCase(arguments, toupper)) && parsed == Parse(WithCase(arguments, tolower)));
  REQUIRE(parsed == Parse(std::string("-") + arguments) && parsed == Parse(std::string("/ \t") + arguments));
  if (parsed.mode == SaverModePreview) REQUIRE(parsed.window != 0);
  // Password is left out of both checks because it may come with a window or with 0.
  if (parsed.mode != SaverModePreview && parsed.mode != SaverModePassword) REQUIRE(parsed.window == 0);
}

// Keeps only the allowed characters of the input. strchr also finds the zero that ends allowed,
// hence the separate test for it, and an empty result gets a fixed name so that the path has a
// base name.
static std::string PathPart(FuzzedDataProvider& input, const char* allowed) {
  std::string part;
  for (char c : input.ConsumeRandomLengthString(40))
    if (strchr(allowed, c) && c != '\0') part += c;
  return part.empty() ? "Verbolux" : part;
}

static std::string ChangeCase(FuzzedDataProvider& input, std::string text) {
  for (char& c : text)
    if (input.ConsumeBool()) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// Both bounds are included, and of must not be empty, or strlen(of) - 1 wraps around.
static std::string Run(FuzzedDataProvider& input, const char* of, size_t least, size_t most) {
  std::string run(input.ConsumeIntegralInRange<size_t>(least, most), ' ');
  for (char& c : run) c = of[input.ConsumeIntegralInRange<size_t>(0, strlen(of) - 1)];
  return run;
}

// Builds a command line from a name, separators, a mode letter, a handle and an ending,
// remembering each choice, so that the exact arguments and the exact parse result can be worked
// out and compared.
static void CheckPutTogether(FuzzedDataProvider& input) {
  const std::string modulePath = "C:\\Program Files\\" + PathPart(input, "abcXYZ019 ._()") + ".SCR";
  const std::string shortPath = "C:\\PROGRA~1\\" + PathPart(input, "ABCXYZ019_~") + ".SCR";
  std::string name;
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: name = "\"" + ChangeCase(input, modulePath) + "\""; break;
    case 1: name = ChangeCase(input, modulePath); break;
    case 2: name = ChangeCase(input, shortPath); break;
    // Matches neither path and has no blank or quote, so the name has to end at the first blank.
    default: name = "Verbolux.scr"; break;
  }
  const char letters[] = "cCsSpPaAx1";
  // sizeof counts the ending zero, so the last index is 11 - 2 = 9, the '1'. A zero letter means
  // that no mode is given, and then handle and ending stay empty too.
  char letter = input.ConsumeBool() ? letters[input.ConsumeIntegralInRange<size_t>(0, sizeof letters - 2)] : '\0';
  std::string separators = Run(input, " \t-/", letter ? 0 : 1, 5);

  // A handle as a number of up to 64 bits, or one past them, after nothing, blanks or a colon.
  unsigned __int128 number = input.ConsumeIntegral<uint64_t>();
  bool past64Bits = input.ConsumeBool() && input.ConsumeBool();
  // Adding a multiple of 2^64 leaves the low 32 bits as they were, so only past64Bits tells that
  // such a handle must be refused.
  if (past64Bits) number += static_cast<unsigned __int128>(input.ConsumeIntegralInRange<uint64_t>(1, 9)) << 64;
  std::string digits;
  // The test for empty digits makes the loop run once for 0, which gives "0" and not an empty
  // handle.
  for (unsigned __int128 n = number; n > 0 || digits.empty(); n /= 10) digits.insert(0, 1, static_cast<char>('0' + n % 10));
  digits.insert(0, input.ConsumeIntegralInRange<size_t>(0, 3), '0');
  bool withHandle = letter && input.ConsumeBool();
  const char* beforeHandle[] = {"", " ", ":", " \t "};
  std::string handle = withHandle ? beforeHandle[input.ConsumeIntegralInRange(0, 3)] + digits : "";
  const char* endings[] = {"", " ", "\t ", " junk", "x"};
  std::string ending = letter ? endings[input.ConsumeIntegralInRange(0, 4)] : "";

  std::string arguments = separators + (letter ? std::string(1, letter) : "") + handle + ending;
  std::string line = name + Run(input, " \t", 1, 3) + arguments;
  std::unique_ptr<char[]> commandLine(new char[line.size() + 1]);
  memcpy(commandLine.get(), line.c_str(), line.size() + 1);
  const char* skipped = SkipProgramName(commandLine.get(), modulePath.c_str(), shortPath.c_str());
  size_t firstNotBlank = arguments.find_first_not_of(" \t");
  // Blanks that begin the arguments are skipped with those after the name: separators " -" and the
  // letter p leave "-p".
  REQUIRE(std::string(skipped) == (firstNotBlank == std::string::npos ? "" : arguments.substr(firstNotBlank)));

  // A handle wider than 32 bits is expected to be cut to its low half: 4294967301, which is 2^32 +
  // 5, gives 5.
  uint32_t low = static_cast<uint32_t>(number);
  // A low half of 0 counts as no handle, and so does one followed by anything but blanks, such as
  // "12x".
  bool handleGiven = withHandle && !past64Bits && low != 0 && ending.find_first_not_of(" \t") == std::string::npos;
  SaverArguments expected = {SaverModeInvalid, 0};
  switch (tolower(letter)) {
    case '\0': expected = {SaverModeConfigureUnowned, 0}; break;
    case 'c': expected = {SaverModeConfigure, 0}; break;
    case 's': expected = {SaverModeFullScreen, 0}; break;
    // Preview without a usable handle stays invalid, while password below keeps its mode with
    // window 0.
    case 'p': if (handleGiven) expected = {SaverModePreview, low}; break;
    case 'a': expected = {SaverModePassword, handleGiven ? low : 0}; break;
    default: break;
  }
  REQUIRE(ParseSaverArguments(skipped) == expected);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The first choice drawn from the input picks the check, so one corpus feeds both.
  if (input.ConsumeBool()) {
    CheckAnyBytes(input);
  } else {
    CheckPutTogether(input);
  }
  return 0;
}
