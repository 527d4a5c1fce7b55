// The command line's numbers and the check for a display.
#include "app/NumberArgument.h"
#include "app/WindowMode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using vyr::app::NumberRange;

TEST(NumberArgument, ReadsANumberInItsRangeAndSaysWhatIsWrongOtherwise)
{
    struct Case {
        const char* text;
        NumberRange range;
        const char* error; // "" for accepted
        double value;
    };
    const NumberRange duration{0.0, 86400.0, "s", false};
    const NumberRange width{64.0, 16384.0, "pixels", true};
    const Case cases[] = {
        {"60", duration, "", 60.0},
        {"0", duration, "", 0.0},
        {"86400", duration, "", 86400.0},
        {"2.5", duration, "", 2.5},
        {"-5", duration, "--flag must be between 0 and 86,400 s, got -5", 0.0},
        {"1e9", duration, "--flag must be between 0 and 86,400 s, got 1e9", 0.0},
        {"abc", duration, "--flag: not a number (got \"abc\")", 0.0},
        {"12abc", duration, "--flag: not a number (got \"12abc\")", 0.0},
        {"", duration, "--flag: not a number (got \"\")", 0.0},
        {"nan", duration, "--flag: not a number (got \"nan\")", 0.0},
        {"1280", width, "", 1280.0},
        {"1.5", width, "--flag: not a whole number ≥ 0 (got 1.5)", 0.0},
        {"10", width, "--flag must be between 64 and 16,384 pixels, got 10", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1.0;
        EXPECT_EQ(vyr::app::ParseNumber("--flag", c.text, c.range, value), c.error);
        if (!*c.error) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(NumberArgument, ASeedIsAnyWholeNumberFromZero)
{
    uint64_t seed = 7;
    EXPECT_EQ(vyr::app::ParseSeed("--seed", "18446744073709551615", seed), "");
    EXPECT_EQ(seed, UINT64_MAX);
    for (const char* bad : {"-1", "abc", "1.5", "", "18446744073709551616", " 3"}) {
        SCOPED_TRACE(bad);
        seed = 7;
        EXPECT_EQ(vyr::app::ParseSeed("--seed", bad, seed), std::string("--seed: not a whole number ≥ 0 (got \"") + bad + "\")");
        EXPECT_EQ(seed, 7u);
    }
}

TEST(NoDisplay, IsToldApartFromAnOffscreenDriverAskedForOnPurpose)
{
    struct Case {
        const char *requested, *display, *wayland, *current;
        bool window;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, false},     // nothing to draw on
        {"", "", "", nullptr, false},                    // set but empty is unset
        {nullptr, ":0", nullptr, nullptr, true},         // X11, before SDL starts
        {nullptr, nullptr, "wayland-0", nullptr, true},
        {nullptr, ":0", nullptr, "x11", true},
        {nullptr, ":77", nullptr, "offscreen", false},   // no X server there: SDL fell back
        {"x11", ":0", nullptr, "dummy", false},          // asked for one, got another
        {"offscreen", nullptr, nullptr, nullptr, true},  // captures on a machine with no display
        {"offscreen", nullptr, nullptr, "offscreen", true},
        {"OFFSCREEN", nullptr, nullptr, "offscreen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.requested ? c.requested : "-") << " " << (c.display ? c.display : "-")
                                        << " " << (c.current ? c.current : "-"));
        EXPECT_EQ(vyr::app::NoDisplayReason(c.requested, c.display, c.wayland, c.current).empty(), c.window);
    }
}

} // namespace
