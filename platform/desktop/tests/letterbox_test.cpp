/*
 * Letterbox scales the 1024 x 768 emulated screen as large as the output allows without changing
 * its shape, centring it with bars on the remaining sides. It maps emulated rectangles to output
 * pixels and output points back. emulatedModes lists the display modes offered for an output size.
 */
#include "platform/desktop/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ztk::desktop {
namespace {

TEST(Letterbox, PlacesTheEmulatedScreenAndMapsPointsBack) {
  // realInControl and emulatedInControl are offsets from the control's own corner, one in output
  // pixels and one in emulated pixels.
  struct Case {
    const char* what;
    Size output;
    Rect control;  // emulated, in the 1024 x 768 screen
    Rect shownAt;  // real, in the output
    Point realInControl;
    Point emulatedInControl;
  };
  // For 1920 x 1080 the scale is 1080 / 768 = 1.40625, giving a width of 1440 and bars of 240
  // each. Points map back by dividing and rounding down: 1439 gives 1023.29 and then 1023. In
  // portrait the scale is 0.75, so 767 gives 1022.67 and then 1022.
  const Case cases[] = {
      {"wide output: bars left and right, top left corner",
       {1920, 1080},
       {0, 0, 1024, 768},
       {240, 0, 1440, 1080},
       {0, 0},
       {0, 0}},
      {"wide output: bottom right corner",
       {1920, 1080},
       {0, 0, 1024, 768},
       {240, 0, 1440, 1080},
       {1439, 1079},
       {1023, 767}},
      {"wide output: the middle",
       {1920, 1080},
       {0, 0, 1024, 768},
       {240, 0, 1440, 1080},
       {720, 540},
       {512, 384}},
      {"5:4 output: bars above and below",
       {1280, 1024},
       {0, 0, 1024, 768},
       {0, 32, 1280, 960},
       {1279, 959},
       {1023, 767}},
      {"same size: nothing moves",
       {1024, 768},
       {0, 0, 1024, 768},
       {0, 0, 1024, 768},
       {1023, 767},
       {1023, 767}},
      {"twice the size: exactly doubled",
       {2048, 1536},
       {0, 0, 1024, 768},
       {0, 0, 2048, 1536},
       {2047, 1535},
       {1023, 767}},
      {"a control wider than the screen, 3 pixels out on each side",
       {1920, 1080},
       {-3, 0, 1030, 768},
       {236, 0, 1448, 1080},
       {4, 0},
       {2, 0}},
      {"a control in the lower half",
       {1280, 1024},
       {0, 384, 1024, 384},
       {0, 512, 1280, 480},
       {640, 0},
       {512, 0}},
      {"a smaller output: scaled down",
       {1024, 600},
       {0, 0, 1024, 768},
       {112, 0, 800, 600},
       {400, 300},
       {512, 384}},
      {"a portrait output", {768, 1024}, {0, 0, 1024, 768}, {0, 224, 768, 576}, {767, 575}, {1022, 766}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The emulated size is fixed; only the output changes between cases.
    const Letterbox box({1024, 768}, c.output);
    // Each edge is scaled and rounded on its own. The control from -3 to 1027 on a wide output
    // gets its left at 240 - 4.22, rounded to 236, and its right at 1684.22, rounded to 1684,
    // hence a width of 1448.
    EXPECT_EQ(box.toOutput(c.control), c.shownAt);
    EXPECT_EQ(box.toEmulated(c.realInControl), c.emulatedInControl);
  }
}

TEST(Letterbox, NeighboursMeetWithoutAGap) {
  // The shared edge falls at 479.53 real pixels.
  const Letterbox box({1024, 768}, {1920, 1080});
  // 341 x 1.40625 = 479.53, so both rectangles must land on 240 + 479.53 rounded, which is 720,
  // for the left width of 480 to meet the right's start.
  const Rect left = box.toOutput({0, 0, 341, 768});
  const Rect right = box.toOutput({341, 0, 683, 768});
  EXPECT_EQ(left.left + left.width, right.left);
  EXPECT_EQ(box.content(), (Rect{240, 0, 1440, 1080}));
  // The last rectangle must end exactly at the content's right edge, 240 + 1440 = 1680.
  EXPECT_EQ(right.left + right.width, box.content().left + box.content().width);
}

TEST(EmulatedModes, OffersWhatFitsTheOutputAndTheGamesModeAlways) {
  struct Case {
    const char* what;
    Size output;
    std::vector<Size> offered;
    std::vector<Size> notOffered;
  };
  const Case cases[] = {
      {"full HD",
       {1920, 1080},
       {{640, 480}, {1024, 768}, {1280, 1024}, {1920, 1080}},
       {{1920, 1200}, {2560, 1440}}},
      {"a small output still offers 1024 x 768",
       {800, 600},
       {{640, 480}, {800, 600}, {1024, 768}},
       {{1152, 864}}},
      {"an odd output size offers itself",
       {1000, 700},
       {{1000, 700}, {1024, 768}, {800, 600}},
       {{1280, 720}}},
      {"no output known", {0, 0}, {{1024, 768}}, {{640, 480}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every offered size is expected at both 32 and 16 bits, sorted by width and then height. 1024
    // x 768 appears even when the output is smaller or unknown, and an unlisted output size such
    // as 1000 x 700 is added as itself.
    const std::vector<DisplayMode> modes = emulatedModes(c.output);
    // Looks for an exact width, height and depth match.
    auto has = [&](Size size, int bits) {
      return std::find(modes.begin(), modes.end(), DisplayMode{size.width, size.height, bits}) != modes.end();
    };
    for (Size size : c.offered) {
      EXPECT_TRUE(has(size, 32)) << size.width << "x" << size.height;
      EXPECT_TRUE(has(size, 16)) << size.width << "x" << size.height;
    }
    for (Size size : c.notOffered) EXPECT_FALSE(has(size, 32)) << size.width << "x" << size.height;
    EXPECT_TRUE(std::is_sorted(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
      return a.width != b.width ? a.width < b.width : a.height < b.height;
    }));
  }
}

}  // namespace
}  // namespace ztk::desktop
