// A piece is shown as UTF-8 exactly when a plain decoding of its bits finds UTF-8 of
// the shortest form, and its UTF-16 text is that decoding; a line cut into pieces loses
// no byte, and is cut inside a character never, and elsewhere only as it always was.
#include "fuzz.h"
#include "saver/lines.h"
#include "saver/utf8.h"
#include <algorithm>
#include <vector>

// Decodes text by the bits of each byte, then judges the value: too long a form, a
// surrogate or a value past U+10FFFF is no UTF-8. Returns false for no UTF-8.
static bool DecodeByBits(const std::string& text, std::u16string* decoded, bool* high) {
  *high = false;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                  : lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    static const char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    if (length > 1) *high = true;
    if (value > 0xFFFF) {
      *decoded += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
      *decoded += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    } else {
      *decoded += static_cast<char16_t>(value);
    }
    i += length;
  }
  return true;
}

static void CheckDecision(const std::string& piece) {
  std::vector<char16_t> decoded(piece.size() + 1);
  size_t length = 99;
  TextEncoding encoding = DecodePiece(piece.data(), piece.size(), decoded.data(), piece.size(), &length);
  std::u16string expected;
  bool high;
  bool utf8 = DecodeByBits(piece, &expected, &high);
  REQUIRE(IsUtf8(piece.data(), piece.size()) == utf8);
  REQUIRE((encoding == TextEncodingUtf8) == (utf8 && high));
  if (encoding == TextEncodingUtf8) REQUIRE(std::u16string(decoded.data(), length) == expected);
  else REQUIRE(length == 0);
  size_t unused;
  REQUIRE(DecodePiece(piece.data(), piece.size(), nullptr, 0, &unused) == encoding);
}

// Cuts the bytes as the sequencer reads them, the piece size taken from the input.
static void CheckPieces(const std::string& line, size_t pieceSize) {
  bool lineIsUtf8SoFar = true;
  size_t lineStart = 0;  // where the current line began: a piece with a line end ends it
  for (size_t at = 0; at < line.size();) {
    size_t length = std::min(pieceSize, line.size() - at);
    size_t asked = PieceLookahead(line.data() + at, length, pieceSize, lineIsUtf8SoFar);
    REQUIRE(asked <= Utf8MaxLookahead);
    size_t read = length + std::min(asked, line.size() - at - length);
    size_t shown = PieceLength(line.data() + at, read, pieceSize, lineIsUtf8SoFar);
    REQUIRE(shown > 0);
    REQUIRE(shown <= length);
    if (shown < length) {
      // Cut before a character that is whole after the piece, in a line UTF-8 up to it.
      char32_t character;
      size_t sequence = Utf8SequenceAt(line.data() + at + shown, line.size() - at - shown, &character);
      REQUIRE(sequence > 0 && shown + sequence > length);
      REQUIRE(IsUtf8(line.data() + lineStart, at + shown + sequence - lineStart));
      REQUIRE(length == pieceSize && line[at + length - 1] != '\n');
    }
    bool goesOn = length == pieceSize && line[at + length - 1] != '\n';
    bool next = LineIsUtf8After(line.data() + at, read, shown, pieceSize, lineIsUtf8SoFar);
    REQUIRE(next == (!goesOn || (lineIsUtf8SoFar && IsUtf8(line.data() + at, shown))));
    lineIsUtf8SoFar = next;
    at += shown;
    if (!goesOn) lineStart = at;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  size_t pieceSize = provider.ConsumeBool() ? static_cast<size_t>(PieceSize) : provider.ConsumeIntegralInRange<size_t>(1, 16);
  std::string bytes = provider.ConsumeRemainingBytesAsString();
  CheckDecision(bytes.substr(0, PieceSize));
  CheckPieces(bytes, pieceSize);
  return 0;
}
