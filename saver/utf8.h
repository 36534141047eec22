// Category lines in UTF-8: which pieces of a line are shown as UTF-8, and where a
// long line's pieces end. No platform calls, so tests can state the rules as tables.
#pragma once
#include <stddef.h>

enum TextEncoding { TextEncodingAnsi, TextEncodingUtf8 };

// The mark some editors put at the start of a UTF-8 file; it is not shown.
const char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";
const size_t Utf8ByteOrderMarkLength = sizeof Utf8ByteOrderMark - 1;

// The length of the well-formed UTF-8 sequence of two to four bytes at the start of
// text, or 0 when there is none (a lone or stray byte, an overlong form, a surrogate,
// a value past U+10FFFF, a sequence cut short); the character is stored in decoded.
size_t Utf8SequenceAt(const char* text, size_t length, char32_t* decoded);

// Whether text is UTF-8 throughout; plain ASCII is.
bool IsUtf8(const char* text, size_t length);

// How a piece of a category line is shown: as UTF-8 when it is UTF-8 throughout and
// holds a byte of 0x80 or above, otherwise in the ANSI code page as it always was.
// For UTF-8 the text goes into decoded as UTF-16, decodedLength units, when decodedSize
// is at least length (it always holds it); decoded may be null for the answer alone.
TextEncoding DecodePiece(const char* piece, size_t length, char16_t* decoded, size_t decodedSize,
                         size_t* decodedLength);

// A piece of pieceSize bytes without a line end goes on in the next piece. When its line
// is UTF-8 so far (lineIsUtf8SoFar: every earlier piece of it was) and its last bytes
// begin a character, this says how many bytes of the line after the piece tell whether
// that character is whole; 0 when nothing more is needed. At most Utf8MaxLookahead.
const size_t Utf8MaxLookahead = 3;
size_t PieceLookahead(const char* piece, size_t length, size_t pieceSize, bool lineIsUtf8SoFar);

// How many bytes are shown on this tick of a piece and the bytes read after it for
// PieceLookahead (length counts both); the rest start the next piece. A UTF-8 character
// the buffer would cut moves whole to the next piece; a line that is not UTF-8 is cut
// after pieceSize bytes as it always was.
size_t PieceLength(const char* bytes, size_t length, size_t pieceSize, bool lineIsUtf8SoFar);

// Whether the line is UTF-8 so far after this piece (length bytes, shown of them shown
// now): a piece that ends its line starts the next one afresh.
bool LineIsUtf8After(const char* piece, size_t length, size_t shown, size_t pieceSize, bool lineIsUtf8SoFar);
