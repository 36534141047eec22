// The font heights and the text margin over every int: no overflow (the sanitizer
// reports one), the quotation's height the exact truncated quotient but never taller
// than the window, the author's a third of it and the margin a twentieth of the side.
#include "fuzz.h"
#include "saver/layout.h"
#include <climits>

// q is n / d truncated toward zero: |q·d| <= |n| < |q·d| + |d|, and q has the sign of n / d.
static bool IsTruncatedQuotient(__int128 q, __int128 n, __int128 d) {
  __int128 product = q * d;
  __int128 magnitude = n < 0 ? -n : n, productMagnitude = product < 0 ? -product : product;
  __int128 divisor = d < 0 ? -d : d;
  bool sameSign = q == 0 || (q < 0) == ((n < 0) != (d < 0));
  return sameSign && productMagnitude <= magnitude && magnitude < productMagnitude + divisor;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  int setting = input.ConsumeIntegral<int>();
  int client = input.ConsumeIntegral<int>();
  int full = input.ConsumeIntegral<int>();

  int quotation = QuotationFontHeight(setting, client, full);
  // 128 bits hold every product and quotient; their division truncates toward zero.
  __int128 exact = full != 0 ? static_cast<__int128>(client) * setting / full : setting;
  __int128 limit = client < 0 ? -static_cast<__int128>(client) : client;
  if (limit > INT_MAX) limit = INT_MAX;
  REQUIRE(quotation == (exact > limit ? limit : exact < -limit ? -limit : exact));

  for (int height : {quotation, setting}) REQUIRE(IsTruncatedQuotient(AuthorFontHeight(height), height, 3));
  for (int side : {client, full}) REQUIRE(IsTruncatedQuotient(TextMargin(side), side, 20));
  return 0;
}
