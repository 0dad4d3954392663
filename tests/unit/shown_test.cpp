// What a real run shows in place of the scripted console's markers: the one
// reading that the tests of the real programs, the packages and the page share.
#include "shown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string pause = "Press a key\n";

// A marker no console writes is a transcript gone wrong, not text to pass on:
// those cases expect an error, and no text.
TEST(ShownInPlaceOfMarkers, GivesEachMarkerWhatARealRunShows) {
    const struct {
        std::string transcript;
        std::string shown;
        std::string error;
    } cases[] = {
        {"no marker\n", "no marker\n", ""},
        {"a[[pause]]b", "a" + pause + "b", ""},
        // The other services act without writing.
        {"[[wait 500]][[locale bg_BG.UTF-8]][[code page 1251]]x", "x", ""},
        {"[[cls]][[title Меню]][[color FA]][[mode 200]]x", "x", ""},
        // A command every backend refuses is still a command: it shows nothing,
        // as it changes nothing.
        {"[[color 77]][[color F]][[mode 1000]][[mode abc]]x", "x", ""},
        // The code page is that of the console only where asked for.
        {"[[code page 1251]]Ж", "Ж", ""},
        {"ab[[del *]]", "", "unknown marker [[del *]] at byte 2"},
        {"[[color]]", "", "unknown marker [[color]] at byte 0"},
        {"[[waiting 5]]", "", "unknown marker [[waiting 5]] at byte 0"},
        {"a[[pause", "", "a marker without its end at byte 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transcript);
        console::Shown shown = console::shownInPlaceOfMarkers(c.transcript, pause, false);
        EXPECT_EQ(shown.error, c.error);
        EXPECT_EQ(shown.text, c.shown);
    }
}

TEST(ShownInPlaceOfMarkers, WritesInTheCodePageSelectedWhereTheConsoleDoes) {
    console::Shown shown =
        console::shownInPlaceOfMarkers("Ж[[code page 1251]]Ж[[code page 65001]]Ж", pause, true);
    EXPECT_EQ(shown.error, "");
    EXPECT_EQ(shown.text, "Ж\xC6Ж");
}

}  // namespace
