#include "category_rules.h"
#include "saver/categories.h"
#include "saver/layout.h"
#include "saver/lines.h"
#include "saver/utf8.h"
#include "utils/text.h"
#include <stdio.h>
#include <string.h>
#include <algorithm>

// A quoted piece of text in a report is cut to this many characters.
static const size_t QuoteLength = 40;
// The folder the installer puts the module and its categories in on 64-bit Windows,
// trailing backslash included.
static const char InstallFolder[] = "C:\\Windows\\SysWOW64\\";

// Windows-1252's characters for 0x80 to 0x9F; 0 where the code page has none.
static const char32_t Windows1252High[32] = {
  0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
  0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

static char32_t Windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return Windows1252High[byte - 0x80];
  return byte;
}

static bool IsUndefinedInWindows1252(unsigned char byte) { return Windows1252Character(byte) == 0 && byte != 0; }

// The Windows-1252 byte for a character, or -1 when the code page has none.
static int Windows1252Byte(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<int>(character);
  for (int i = 0; i < 32; ++i)
    if (Windows1252High[i] != 0 && Windows1252High[i] == character) return 0x80 + i;
  return -1;
}

static void AppendUtf8(std::string& text, char32_t character) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (character >> 18));
    text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// Windows-1252 text as UTF-8, so that a report shows what the saver shows; the five
// bytes the code page leaves undefined become U+FFFD.
static std::string Windows1252ToUtf8(std::string_view text) {
  std::string utf8;
  for (char byte : text) {
    char32_t character = Windows1252Character(static_cast<unsigned char>(byte));
    AppendUtf8(utf8, character == 0 && byte != 0 ? 0xFFFD : character);
  }
  return utf8;
}

// The well-formed UTF-8 sequence at the start of text, as the saver judges it.
static size_t Utf8SequenceAt(std::string_view text, char32_t* decoded) {
  return Utf8SequenceAt(text.data(), text.size(), decoded);
}

// The length of the start of UTF-8 text that holds count characters.
static size_t Utf8Characters(std::string_view text, size_t count) {
  size_t at = 0;
  for (char32_t character; at < text.size() && count > 0; --count) {
    size_t length = Utf8SequenceAt(text.substr(at), &character);
    at += length > 0 ? length : 1;
  }
  return at;
}

static size_t CountCharacters(std::string_view utf8) {
  size_t count = 0;
  for (size_t at = 0; at < utf8.size(); at += Utf8Characters(utf8.substr(at), 1)) ++count;
  return count;
}

// Text as the saver shows it, in quotes and as UTF-8, cut to QuoteLength characters.
static std::string Quoted(std::string_view text, TextEncoding encoding = TextEncodingAnsi) {
  if (encoding == TextEncodingUtf8) {
    if (Utf8Characters(text, QuoteLength) < text.size())
      return "\"" + std::string(text.substr(0, Utf8Characters(text, QuoteLength - 3))) + "...\"";
    return "\"" + std::string(text) + "\"";
  }
  if (text.size() > QuoteLength) return "\"" + Windows1252ToUtf8(text.substr(0, QuoteLength - 3)) + "...\"";
  return "\"" + Windows1252ToUtf8(text) + "\"";
}

static std::string Hex(unsigned char byte) {
  const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[byte >> 4] + digits[byte & 0xF];
}

static bool IsBlank(std::string_view text) { return text.find_first_not_of(" \r\n") == std::string_view::npos; }

// ---- The name ----

// The name as the saver sees it, in Windows-1252: a UTF-8 name is converted, any other
// is taken as it is. Returns false, with the first character the code page lacks in
// missing, when the name cannot be had in Windows-1252.
static bool NameInWindows1252(std::string_view name, std::string* converted, std::string* missing) {
  std::string fromUtf8;
  size_t i = 0;
  while (i < name.size()) {
    char32_t character = static_cast<unsigned char>(name[i]);
    size_t length = character < 0x80 ? 1 : Utf8SequenceAt(name.substr(i), &character);
    if (length == 0) break;  // not UTF-8
    int byte = Windows1252Byte(character);
    if (byte < 0) {
      *missing = "\"" + std::string(name.substr(i, length)) + "\"";
      return false;
    }
    fromUtf8 += static_cast<char>(byte);
    i += length;
  }
  if (i == name.size()) {
    *converted = fromUtf8;
    return true;
  }
  auto undefined = std::find_if(name.begin(), name.end(),
                                [](char byte) { return IsUndefinedInWindows1252(static_cast<unsigned char>(byte)); });
  if (undefined != name.end()) {
    *missing = "the byte " + Hex(static_cast<unsigned char>(*undefined));
    return false;
  }
  *converted = name;
  return true;
}

// The profile calls read a key only up to an "=", take a line starting with ";" for a
// comment and one starting with "[" for a section, and trim blanks around a key.
static bool IsSettingsKey(const std::string& name) {
  if (name.find('=') != std::string::npos) return false;
  if (name[0] == ';' || name[0] == '[') return false;
  const char* blanks = " \t";
  return !strchr(blanks, name.front()) && !strchr(blanks, name.back());
}

static std::string WhyNotPlainName(std::string_view fileName) {
  const char extension[] = ".qdt";
  size_t extensionLength = strlen(extension);
  if (fileName.size() < extensionLength ||
      !EqualIgnoringCase(std::string(fileName.substr(fileName.size() - extensionLength)).c_str(), extension))
    return "the name does not end in \".qdt\": the saver does not know it for a category";
  std::string_view given = fileName.substr(0, fileName.size() - extensionLength);
  if (given.empty()) return "the category name is empty";
  std::string name, missing;
  if (!NameInWindows1252(given, &name, &missing))
    return "the name holds " + missing + ", which Windows-1252 does not have: the saver cannot open the file";
  if (IsDeviceName(name.c_str()))
    return "Windows keeps the name " + Quoted(name.substr(0, name.find('.'))) + " for a device";
  if (!IsPlainCategoryName(name.c_str())) {
    if (name.size() >= static_cast<size_t>(CategoryNameSize)) return "the category name is longer than 255 characters";
    return "the category name holds \"\\\" or \":\", or is \".\" or \"..\"";
  }
  if (name.size() + strlen(InstallFolder) + extensionLength >= static_cast<size_t>(PathSize))
    return "the category name is too long: in " + std::string(InstallFolder) +
           " the path would pass 259 characters and the saver cannot open it";
  if (name.find_first_of("<>\"|?*") != std::string::npos ||
      std::find_if(name.begin(), name.end(), [](char c) { return c > 0 && c < 0x20; }) != name.end())
    return "the name holds a character that Windows does not allow in a file name "
           "(< > \" | ? * or a control character)";
  if (!IsSettingsKey(name))
    return "the settings file cannot hold the name as a key (an \"=\", a leading \";\" or \"[\", or a blank at "
           "either end): once selected, the category is never shown";
  return "";
}

std::vector<Finding> CheckCategoryName(std::string_view fileName) {
  std::string why = WhyNotPlainName(fileName);
  if (why.empty()) return {};
  return {{0, why}};
}

// ---- The text ----

// Every finding that needs the raw bytes of one line: bytes that are neither UTF-8 nor
// a character in Windows-1252, and NUL bytes.
static void CheckBytes(std::string_view line, int number, std::vector<Finding>& findings) {
  std::string undefined;
  int undefinedCount = 0;
  bool nul = false;
  for (size_t i = 0; i < line.size();) {
    char32_t character;
    size_t length = Utf8SequenceAt(line.substr(i), &character);
    if (length > 0) {
      i += length;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(line[i]);
    if (byte == 0) nul = true;
    if (IsUndefinedInWindows1252(byte) && undefined.find(Hex(byte)) == std::string::npos) {
      undefined += (undefined.empty() ? "" : ", ") + Hex(byte);
      ++undefinedCount;
    }
    ++i;
  }
  if (!undefined.empty())
    findings.push_back({number, (undefinedCount > 1 ? "the bytes " : "the byte ") + undefined +
                            (undefinedCount > 1 ? " are" : " is") + " no character in Windows-1252"});
  if (nul) findings.push_back({number, "a NUL byte: the rest of the line is not shown"});
}

// A piece as the saver has it: up to a NUL byte.
static std::string_view Visible(std::string_view piece) { return piece.substr(0, piece.find('\0')); }

static TextEncoding EncodingOf(std::string_view piece) {
  size_t unused;
  return DecodePiece(piece.data(), piece.size(), nullptr, 0, &unused);
}

static bool HasByteBeyondAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// The pieces of one line, its line end made a LF, as the sequencer cuts them.
static std::vector<std::string> PiecesOfLine(std::string_view line) {
  std::vector<std::string> pieces;
  bool lineIsUtf8SoFar = true;
  for (size_t at = 0; at < line.size();) {
    std::string_view rest = line.substr(at);
    size_t length = std::min(rest.size(), static_cast<size_t>(PieceSize));
    // A NUL byte ends what the saver sees of a piece, and its read.
    size_t visible = Visible(rest.substr(0, length)).size();
    size_t asked = PieceLookahead(rest.data(), visible, PieceSize, lineIsUtf8SoFar);
    size_t read = visible + std::min(asked, rest.size() - visible);
    size_t shown = visible < length ? length : PieceLength(rest.data(), read, PieceSize, lineIsUtf8SoFar);
    lineIsUtf8SoFar = LineIsUtf8After(rest.data(), read, std::min(shown, visible), PieceSize, lineIsUtf8SoFar);
    pieces.push_back(std::string(rest.substr(0, shown)));
    at += shown;
  }
  return pieces;
}

std::vector<SaverLine> ReadLikeTheSaver(std::string_view bytes) {
  std::vector<SaverLine> lines;
  std::string_view data = bytes.substr(0, bytes.find(EndOfData));
  if (data.starts_with(Utf8ByteOrderMark)) data.remove_prefix(Utf8ByteOrderMarkLength);
  for (size_t start = 0; start < data.size();) {
    size_t lineEnd = data.find('\n', start);
    bool ended = lineEnd != std::string_view::npos;
    size_t stop = ended ? lineEnd : data.size();
    SaverLine line = {static_cast<int>(lines.size()) + 1, data.substr(start, stop - start), {}};
    std::string translated(line.raw);
    if (ended && !translated.empty() && translated.back() == '\r') translated.pop_back();
    if (ended) translated += '\n';
    line.pieces = PiecesOfLine(translated);
    lines.push_back(line);
    start = stop + 1;
  }
  return lines;
}

// What one tick shows of a piece: nothing at all, or text after the second field that is lost.
static void CheckPiece(const std::string& piece, int number, bool partOfLongLine, std::vector<Finding>& findings) {
  char text[LineBufferSize];
  snprintf(text, sizeof text, "%s", piece.c_str());  // as the saver has it: up to a NUL
  std::string shown = text;
  TextEncoding encoding = EncodingOf(shown);
  char* quotation;
  char* attribution;
  SplitQuotation(text, &quotation, &attribution);
  bool showsNothing = (!quotation || IsBlank(quotation)) && (!attribution || IsBlank(attribution));
  if (showsNothing && !(partOfLongLine && piece == "\n")) {
    findings.push_back({number, "shows nothing: a black screen for one interval"});
    return;
  }
  if (!attribution) return;
  size_t end = shown.find('|', static_cast<size_t>(attribution - text));
  if (end == std::string::npos) return;
  std::string_view rest = std::string_view(shown).substr(end);
  size_t start = rest.find_first_not_of("|\r\n");
  size_t last = rest.find_last_not_of("|\r\n");
  if (start == std::string_view::npos) return;
  std::string hidden = Quoted(rest.substr(start, last - start + 1), encoding);
  findings.push_back({number, "more than one \"|\": " + hidden + " is not shown"});
}

// UTF-8 on a piece that is not UTF-8 throughout: the saver shows it in the code page.
static void CheckUtf8InTheCodePage(const SaverLine& line, std::vector<Finding>& findings) {
  std::string first;
  int count = 0;
  for (const std::string& piece : line.pieces) {
    std::string_view visible = Visible(piece);
    if (EncodingOf(visible) == TextEncodingUtf8) continue;
    for (size_t i = 0; i < visible.size(); ++i) {
      char32_t character;
      size_t length = Utf8SequenceAt(visible.substr(i), &character);
      if (length == 0) continue;
      if (count++ == 0) first = visible.substr(i, length);
      i += length - 1;
    }
  }
  if (count == 0) return;
  std::string message = "UTF-8 text on a line that is not all UTF-8, so read in Windows-1252: \"" + first +
                        "\" is shown as " + Quoted(first);
  if (count > 1) message += ", and " + std::to_string(count - 1) + " more like it on this line";
  findings.push_back({line.number, message});
}

static void CheckLength(const SaverLine& line, const std::string& shown, bool ended, bool utf8,
                        std::vector<Finding>& findings) {
  size_t pieces = line.pieces.size();
  if (pieces <= 1) return;
  std::string_view text = std::string_view(shown).substr(0, shown.size() - (ended ? 1 : 0));
  std::string message;
  if (utf8) {
    message = std::to_string(text.size()) + " bytes of UTF-8, " + std::to_string(CountCharacters(text)) +
              " characters: shown in " + std::to_string(pieces) +
              " pieces, one per interval (a piece holds 255 bytes, the line end counted, and ends before a "
              "character that would not fit)";
  } else {
    message = std::to_string(text.size()) + " characters: shown in " + std::to_string(pieces) +
              " pieces, one per interval (a piece holds 255 characters, the line end counted)";
  }
  if (line.pieces.back() == "\n") message += "; the last piece is only the line end, a black interval";
  findings.push_back({line.number, message});
}

// utf8Elsewhere names where the file is UTF-8 ("line 3"), empty when it is nowhere.
static void CheckLine(const SaverLine& line, const std::string& utf8Elsewhere, std::vector<Finding>& findings) {
  CheckBytes(line.raw, line.number, findings);
  std::string shown;
  bool utf8 = false, codePage = false;
  for (const std::string& piece : line.pieces) {
    shown += piece;
    bool pieceIsUtf8 = EncodingOf(Visible(piece)) == TextEncodingUtf8;
    utf8 = utf8 || pieceIsUtf8;
    codePage = codePage || (!pieceIsUtf8 && HasByteBeyondAscii(Visible(piece)));
  }
  if (codePage && !utf8Elsewhere.empty())
    findings.push_back({line.number, "read in the ANSI code page, Windows-1252, while " + utf8Elsewhere +
                                         " UTF-8: a file in one of the two shows as it was written"});
  CheckUtf8InTheCodePage(line, findings);
  bool ended = !shown.empty() && shown.back() == '\n';
  // A CR at the very end shows nothing; one with text after it does not end the line.
  size_t cr = shown.find('\r');
  if (cr != std::string::npos && cr + 1 < shown.size() - (ended ? 1 : 0))
    findings.push_back(
        {line.number, "a CR without a LF: it does not end the line, and the text on both sides is shown as one"});
  CheckLength(line, shown, ended, utf8, findings);
  for (const std::string& piece : line.pieces) CheckPiece(piece, line.number, line.pieces.size() > 1, findings);
}

// Where the file is UTF-8, as a report says it: its mark, or its first line shown as UTF-8.
static std::string WhereUtf8(std::string_view bytes, const std::vector<SaverLine>& lines) {
  if (bytes.starts_with(Utf8ByteOrderMark)) return "its mark says";
  for (const SaverLine& line : lines)
    for (const std::string& piece : line.pieces)
      if (EncodingOf(Visible(piece)) == TextEncodingUtf8) return "line " + std::to_string(line.number) + " is";
  return "";
}

std::vector<Finding> CheckCategoryText(std::string_view bytes) {
  std::vector<Finding> findings;
  std::vector<SaverLine> lines = ReadLikeTheSaver(bytes);
  std::string utf8 = WhereUtf8(bytes, lines);
  for (const SaverLine& line : lines) CheckLine(line, utf8, findings);
  size_t end = bytes.find(EndOfData);
  if (end != std::string_view::npos) {
    // The line the byte stands on, counted as the saver counts them.
    int number = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(end), '\n')) + 1;
    std::string_view after = bytes.substr(end);
    if (after.find_first_not_of("\r\n\x1A") != std::string_view::npos)
      findings.push_back({number, "a byte 0x1A ends the category here: nothing after it is shown"});
  }
  return findings;
}
