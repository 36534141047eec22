#include "utf8.h"

// The length of the sequence this byte leads, 0 when it leads none; the second byte
// must lie from low to high, which rules out overlong forms, surrogates and values past
// U+10FFFF.
static size_t SequenceLength(unsigned char lead, unsigned char* low, unsigned char* high) {
  *low = 0x80;
  *high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) *low = 0xA0;
    if (lead == 0xED) *high = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) *low = 0x90;
    if (lead == 0xF4) *high = 0x8F;
    return 4;
  }
  return 0;
}

// How many bytes at the start of text agree with the sequence its first byte leads, at
// most that sequence's length; 0 when the first byte leads none.
static size_t AgreeingBytes(const char* text, size_t length, size_t* sequenceLength) {
  if (length == 0) return *sequenceLength = 0;
  unsigned char low, high;
  *sequenceLength = SequenceLength(static_cast<unsigned char>(text[0]), &low, &high);
  if (*sequenceLength == 0) return 0;
  size_t agreeing = 1;
  while (agreeing < *sequenceLength && agreeing < length) {
    unsigned char next = static_cast<unsigned char>(text[agreeing]);
    if (next < (agreeing == 1 ? low : 0x80) || next > (agreeing == 1 ? high : 0xBF)) break;
    ++agreeing;
  }
  return agreeing;
}

size_t Utf8SequenceAt(const char* text, size_t length, char32_t* decoded) {
  size_t sequenceLength;
  if (AgreeingBytes(text, length, &sequenceLength) != sequenceLength || sequenceLength == 0) return 0;
  char32_t character = static_cast<unsigned char>(text[0]) & (0x7F >> sequenceLength);
  for (size_t i = 1; i < sequenceLength; ++i) character = (character << 6) | (text[i] & 0x3F);
  *decoded = character;
  return sequenceLength;
}

// The length of the longest start of text that is whole UTF-8 characters.
static size_t Utf8Prefix(const char* text, size_t length) {
  size_t i = 0;
  while (i < length) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t character;
    size_t sequenceLength = Utf8SequenceAt(text + i, length - i, &character);
    if (sequenceLength == 0) break;
    i += sequenceLength;
  }
  return i;
}

bool IsUtf8(const char* text, size_t length) { return Utf8Prefix(text, length) == length; }

TextEncoding DecodePiece(const char* piece, size_t length, char16_t* decoded, size_t decodedSize,
                         size_t* decodedLength) {
  *decodedLength = 0;
  // A character of n bytes takes at most n units, so length units always hold the text.
  bool write = decoded && decodedSize >= length;
  size_t units = 0;
  bool high = false;
  for (size_t i = 0; i < length;) {
    char32_t character = static_cast<unsigned char>(piece[i]);
    size_t sequenceLength = 1;
    if (character >= 0x80) {
      sequenceLength = Utf8SequenceAt(piece + i, length - i, &character);
      if (sequenceLength == 0) return TextEncodingAnsi;
      high = true;
    }
    i += sequenceLength;
    if (!write) continue;
    // Past U+FFFF a character takes two units, a surrogate pair.
    if (character > 0xFFFF) {
      decoded[units++] = static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
      decoded[units++] = static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
      decoded[units++] = static_cast<char16_t>(character);
    }
  }
  if (!high) return TextEncodingAnsi;
  if (write) *decodedLength = units;
  return TextEncodingUtf8;
}

// A piece that filled the buffer without a line end: its line goes on in the next piece.
static bool PieceGoesOn(const char* bytes, size_t length, size_t pieceSize) {
  return length >= pieceSize && bytes[pieceSize - 1] != '\n';
}

// Where the buffer ends a piece that goes on in a line UTF-8 so far, or 0 for a piece
// shown whole.
static size_t FullPieceEnd(const char* bytes, size_t length, size_t pieceSize, bool lineIsUtf8SoFar) {
  return PieceGoesOn(bytes, length, pieceSize) && lineIsUtf8SoFar ? pieceSize : 0;
}

size_t PieceLookahead(const char* piece, size_t length, size_t pieceSize, bool lineIsUtf8SoFar) {
  size_t end = FullPieceEnd(piece, length, pieceSize, lineIsUtf8SoFar);
  if (end == 0) return 0;
  size_t whole = Utf8Prefix(piece, end);
  size_t sequenceLength;
  size_t agreeing = AgreeingBytes(piece + whole, end - whole, &sequenceLength);
  return agreeing == end - whole && agreeing < sequenceLength ? sequenceLength - agreeing : 0;
}

size_t PieceLength(const char* bytes, size_t length, size_t pieceSize, bool lineIsUtf8SoFar) {
  size_t end = FullPieceEnd(bytes, length, pieceSize, lineIsUtf8SoFar);
  if (end == 0) return length < pieceSize ? length : pieceSize;
  // The first byte that is not whole UTF-8 within the piece: a character is cut there
  // when it is whole with the bytes after the piece, and otherwise the line is not UTF-8.
  size_t whole = Utf8Prefix(bytes, end);
  char32_t character;
  if (whole > 0 && whole < end && Utf8SequenceAt(bytes + whole, length - whole, &character) != 0) return whole;
  return end;
}

bool LineIsUtf8After(const char* piece, size_t length, size_t shown, size_t pieceSize, bool lineIsUtf8SoFar) {
  if (!PieceGoesOn(piece, length, pieceSize)) return true;
  return lineIsUtf8SoFar && IsUtf8(piece, shown);
}
