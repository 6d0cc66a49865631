// SkinH_EL.dll loaded by path: applying, replacing and refusing skins.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "she_format.h"
#include "skinh_test_support.h"

namespace vantelo::skinengine {
namespace {

using test::attach;
using test::widgetColour;

// background-image: none keeps a theme gradient image from covering the colour, and the
// messagedialog rule lets the same colour be checked on dialogs.
std::vector<std::uint8_t> skinWithButtonColour(const char* colour) {
    return encodeSkin("test", std::string("button.vantelo-button { background-image: none; background-color: ") +
                                  colour + "; }\nmessagedialog { background-color: " + colour + "; }\n");
}

TEST(SkinHExports, OnlySkinHAttachResIsExported) {
    // Lists only the defined dynamic symbols of the built library, one "address type name" line
    // each.
    FILE* nm = popen("nm -D --defined-only '" SKINH_LIBRARY_PATH "'", "r");
    ASSERT_NE(nm, nullptr);
    std::string listing;
    char line[512];
    while (std::fgets(line, sizeof line, nm) != nullptr) listing += line;
    // A zero result from pclose means nm itself exited with status 0.
    ASSERT_EQ(pclose(nm), 0);
    // Drops the first line's address and type, so "0000000000001139 T SkinH_AttachRes\n" leaves
    // "SkinH_AttachRes\n"; any further exported symbol adds a line and fails the check.
    EXPECT_EQ(listing.substr(listing.find(' ', listing.find(' ') + 1) + 1), "SkinH_AttachRes\n") << listing;
}

TEST(SkinHWithoutDisplay, ValidSkinBeforeGtkInitFailsCleanly) {
    // In a child of its own, so GTK is certainly not initialised there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style re-runs the test binary for the child, and the child's exit code is
    // attach's result, so the check sees whatever code a real skin gets before gtk_init.
    EXPECT_EXIT(std::exit(attach(skinWithButtonColour("#102030"))), ::testing::ExitedWithCode(SKINH_E_NO_DISPLAY), "");
}

// A null pointer or a zero length counts as no data and succeeds, whatever the other arguments
// are, even with no GTK running.
TEST(SkinHWithoutDisplay, NoDataIsSuccessEvenWithoutGtk) {
    ASSERT_NE(test::loadAttachRes(), nullptr);
    EXPECT_EQ(test::loadAttachRes()(nullptr, 0, "", 0, 0, 0), SKINH_OK);
    EXPECT_EQ(test::loadAttachRes()(nullptr, 1234, nullptr, 0, 0, 0), SKINH_OK);
    const unsigned char byte = '.';
    EXPECT_EQ(test::loadAttachRes()(&byte, 0, "", 0, 0, 0), SKINH_OK);
}

// Every fixture test starts from the #102030 skin, read back as rgb(16,32,48) (0x10, 0x20, 0x30);
// tests are skipped without a display.
class SkinHLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::ensureGtk()) GTEST_SKIP() << "no X display";
        ASSERT_NE(test::loadAttachRes(), nullptr);
        ASSERT_EQ(attach(skinWithButtonColour("#102030")), SKINH_OK);
    }
};

TEST_F(SkinHLibrary, ExistingAndLaterWidgetsTakeTheSkin) {
    GtkWidget* before = test::styledButton();
    ASSERT_EQ(attach(skinWithButtonColour("rgb(200,40,60)")), SKINH_OK);
    GtkWidget* after = test::styledButton();
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "当前是最新版本");
    // before was styled under the old skin and after under the new one; both must show the new
    // colour.
    EXPECT_EQ(widgetColour(before, "background-color"), "rgb(200,40,60)");
    EXPECT_EQ(widgetColour(after, "background-color"), "rgb(200,40,60)");
    EXPECT_EQ(widgetColour(dialog, "background-color"), "rgb(200,40,60)");
    gtk_widget_destroy(dialog);
    // styledButton's window owns the button, so destroying the toplevel releases both.
    gtk_widget_destroy(gtk_widget_get_toplevel(before));
    gtk_widget_destroy(gtk_widget_get_toplevel(after));
}

TEST_F(SkinHLibrary, SecondSkinReplacesTheFirstEntirely) {
    GtkWidget* button = test::styledButton();
    ASSERT_EQ(attach(encodeSkin("labels only", "label { color: #445566; }")), SKINH_OK);
    // The first skin's background must be gone, not merely outranked.
    EXPECT_NE(widgetColour(button, "background-color"), "rgb(16,32,48)");
    gtk_widget_destroy(gtk_widget_get_toplevel(button));
}

TEST_F(SkinHLibrary, NoDataKeepsTheCurrentSkin) {
    GtkWidget* button = test::styledButton();
    EXPECT_EQ(test::loadAttachRes()(nullptr, 0, "", 0, 0, 0), SKINH_OK);
    EXPECT_EQ(widgetColour(button, "background-color"), "rgb(16,32,48)");
    gtk_widget_destroy(gtk_widget_get_toplevel(button));
}

TEST_F(SkinHLibrary, CallerMayWipeAndFreeTheBlockRightAfterTheCall) {
    const auto block = skinWithButtonColour("rgb(1,250,3)");
    auto* copy = static_cast<unsigned char*>(std::malloc(block.size()));
    std::memcpy(copy, block.data(), block.size());
    ASSERT_EQ(test::loadAttachRes()(copy, static_cast<int>(block.size()), "", 0, 0, 0), SKINH_OK);
    // The block is overwritten and freed before the button exists, so the colour can only come
    // from state the library kept on its own.
    std::memset(copy, 0xAA, block.size());
    std::free(copy);
    GtkWidget* button = test::styledButton();  // styled only after the free
    EXPECT_EQ(widgetColour(button, "background-color"), "rgb(1,250,3)");
    gtk_widget_destroy(gtk_widget_get_toplevel(button));
}

// One refused block: label names the test instance, length overrides the size passed, and expected
// is the code the call must return.
struct BadSkin {
    const char* label;
    std::vector<std::uint8_t> block;
    std::optional<int> length;  // the block's own size when not given
    int expected;
};

std::ostream& operator<<(std::ostream& os, const BadSkin& b) { return os << b.label; }

// Takes the block by value, so kGood itself stays unchanged.
std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

class SkinHRefuses : public SkinHLibrary, public ::testing::WithParamInterface<BadSkin> {};

TEST_P(SkinHRefuses, WithACodeSilentlyAndKeepsTheCurrentSkin) {
    const BadSkin& bad = GetParam();
    GtkWidget* button = test::styledButton();
    // Created before the call so anything the library prints to stderr is captured; text() is read
    // only after the colour lookup, so warnings from that are caught too.
    test::StderrCapture err;
    const int length = bad.length.value_or(static_cast<int>(bad.block.size()));
    EXPECT_EQ(test::loadAttachRes()(bad.block.data(), length, "", 0, 0, 0), bad.expected);
    const std::string colour = widgetColour(button, "background-color");
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(colour, "rgb(16,32,48)");
    gtk_widget_destroy(gtk_widget_get_toplevel(button));
}

const std::vector<std::uint8_t> kGood = skinWithButtonColour("#ff0000");

// The name generator gives each case its label, e.g.
// Blocks/SkinHRefuses.WithACodeSilentlyAndKeepsTheCurrentSkin/bad_crc.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SkinHRefuses,
    ::testing::Values(
        BadSkin{"negative_length", kGood, -5, SKINH_E_ARGUMENT},
        BadSkin{"wrong_magic", withByte(kGood, 0, 'x'), std::nullopt, SKINH_E_MAGIC},
        BadSkin{"truncated_header", kGood, 12, SKINH_E_TRUNCATED},
        BadSkin{"version_9", withByte(kGood, 4, 9), std::nullopt, SKINH_E_VERSION},
        BadSkin{"length_short_of_content", kGood, static_cast<int>(kGood.size()) - 1, SKINH_E_LENGTH_MISMATCH},
        BadSkin{"bad_crc", withByte(kGood, 16, static_cast<std::uint8_t>(kGood[16] ^ 1)), std::nullopt, SKINH_E_CHECKSUM},
        BadSkin{"invalid_utf8", encodeSkin("x", "button { color: red; } \xFF"), std::nullopt, SKINH_E_TEXT},
        BadSkin{"css_syntax_error", encodeSkin("x", "button.vantelo-button { background-color: #ff0000; } label { color: ; }"), std::nullopt, SKINH_E_STYLESHEET},
        BadSkin{"css_unknown_property", encodeSkin("x", "button.vantelo-button { background-color: #ff0000; colour: red; }"), std::nullopt, SKINH_E_STYLESHEET},
        BadSkin{"css_unclosed_block", encodeSkin("x", "button.vantelo-button { background-color: #ff0000;"), std::nullopt, SKINH_E_STYLESHEET}),
    [](const ::testing::TestParamInfo<BadSkin>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantelo::skinengine
