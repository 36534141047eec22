// The geometry and text rules of a frame. No platform calls, so tests can state
// them as tables.
#pragma once

// Splits a line at "|" in place as strtok does (leading and repeated separators
// are skipped). quotation and attribution point into text, or are null when the
// field is missing; a CR and an LF at the attribution's end are cut off.
void SplitQuotation(char* text, char** quotation, char** attribution);

// The setting's height scaled from the full-screen height to the window's, the
// quotient truncated toward zero; kept as it is when there is no full-screen height.
// Either way no taller than the window: a taller glyph cannot be shown, and the
// platform spends memory on it by the square of its height.
int QuotationFontHeight(int settingHeight, int clientHeight, int fullHeight);
// A third of the quotation's height, truncated toward zero.
int AuthorFontHeight(int quotationHeight);
// The text rectangle's inset on each side: a twentieth of the size, truncated.
int TextMargin(int size);
