// The layout of a frame on any monitors, any window, any heights: no overflow (the
// sanitizer reports one), no more layouts than monitors or room, every text rectangle
// inside the window, the author a third of the quotation; a monitor the window does not
// reach changes nothing, and a monitor holding the whole window lays it out as the
// window alone: margins a twentieth of its sides, fonts scaled to its height.
#include "fuzz.h"
#include "saver/layout.h"
#include <vector>

static LayoutRect AnyRect(FuzzedDataProvider& input) {
  // Mostly the coordinates of a desktop, sometimes any int at all.
  if (input.ConsumeBool())
    return {input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
            input.ConsumeIntegral<int>()};
  int left = input.ConsumeIntegralInRange(-20000, 20000), top = input.ConsumeIntegralInRange(-20000, 20000);
  return {left, top, left + input.ConsumeIntegralInRange(0, 8000), top + input.ConsumeIntegralInRange(0, 8000)};
}

static bool SameLayouts(const MonitorLayout* a, int aCount, const MonitorLayout* b, int bCount) {
  if (aCount != bCount) return false;
  for (int i = 0; i < aCount; ++i)
    if (memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  int setting = input.ConsumeIntegral<int>();
  int full = input.ConsumeIntegral<int>();
  int capacity = input.ConsumeIntegralInRange(0, MonitorLimit);
  LayoutRect client = AnyRect(input);
  std::vector<LayoutRect> monitors(input.ConsumeIntegralInRange<size_t>(0, MonitorLimit));
  for (LayoutRect& monitor : monitors) monitor = AnyRect(input);

  MonitorLayout layouts[MonitorLimit];
  int count = LayOutMonitors(monitors.data(), static_cast<int>(monitors.size()), client, setting, full, layouts,
                             capacity);
  REQUIRE(count >= 0 && count <= capacity && count <= static_cast<int>(monitors.size()));
  int64_t width = static_cast<int64_t>(client.right) - client.left, height = static_cast<int64_t>(client.bottom) - client.top;
  for (int i = 0; i < count; ++i) {
    const LayoutRect& text = layouts[i].text;
    REQUIRE(0 <= text.left && text.left <= text.right && text.right <= width);
    REQUIRE(0 <= text.top && text.top <= text.bottom && text.bottom <= height);
    REQUIRE(layouts[i].quotationHeight >= -height && layouts[i].quotationHeight <= height);
    REQUIRE(layouts[i].authorHeight == layouts[i].quotationHeight / 3);
  }

  // A monitor wholly beside the window adds nothing.
  if (client.right < INT32_MAX && monitors.size() < MonitorLimit) {
    std::vector<LayoutRect> more = monitors;
    more.insert(more.begin() + input.ConsumeIntegralInRange<size_t>(0, monitors.size()),
                {client.right, client.top, INT32_MAX, client.bottom});
    MonitorLayout moreLayouts[MonitorLimit];
    int moreCount = LayOutMonitors(more.data(), static_cast<int>(more.size()), client, setting, full, moreLayouts,
                                   capacity);
    REQUIRE(SameLayouts(layouts, count, moreLayouts, moreCount));
  }

  // One monitor around the whole window: the window laid out alone.
  if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX) {
    int64_t left = static_cast<int64_t>(client.left) - input.ConsumeIntegralInRange(0, 100);
    LayoutRect around = {static_cast<int>(left < INT32_MIN ? INT32_MIN : left), client.top, client.right, client.bottom};
    MonitorLayout alone;
    REQUIRE(LayOutMonitors(&around, 1, client, setting, full, &alone, 1) == 1);
    int w = static_cast<int>(width), h = static_cast<int>(height);
    REQUIRE(alone.text.left == TextMargin(w) && alone.text.right == w - TextMargin(w));
    REQUIRE(alone.text.top == TextMargin(h) && alone.text.bottom == h - TextMargin(h));
    REQUIRE(alone.quotationHeight == QuotationFontHeight(setting, h, full));
  }
  return 0;
}
