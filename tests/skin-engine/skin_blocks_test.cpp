// The skin blocks produced by the build: each one well formed, applied by
// the library without a single complaint from GTK, keeping its hands off
// widget sizes, and visibly its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "she_format.h"
#include "skin_count.h"
#include "skinh_test_support.h"

namespace vantelo::skinengine {
namespace {

std::string blockPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/skin%02d.she", number);
    return std::string(SKIN_BLOCKS_DIR) + name;
}

class SkinBlock : public ::testing::TestWithParam<int> {
protected:
    SkinContent content;
    std::vector<std::uint8_t> block;

    void SetUp() override {
        block = test::readFile(blockPath(GetParam()));
        ASSERT_EQ(parseSkin(block.data(), block.size(), &content), ParseStatus::ok) << blockPath(GetParam());
    }
};

TEST_P(SkinBlock, IsNamedSelfContainedAndLeavesGeometryAlone) {
    EXPECT_FALSE(content.name.empty());
    // GTK quietly draws an undefined @colour as transparent, so check here
    // that every colour a skin uses is one it defines.
    static const std::regex definition(R"(@define-color\s+([A-Za-z0-9_]+))");
    static const std::regex use(R"(@([A-Za-z0-9_]+))");
    std::set<std::string> defined;
    for (std::sregex_iterator it(content.stylesheet.begin(), content.stylesheet.end(), definition), end; it != end; ++it)
        defined.insert((*it)[1]);
    for (std::sregex_iterator it(content.stylesheet.begin(), content.stylesheet.end(), use), end; it != end; ++it) {
        const std::string name = (*it)[1];
        if (name != "define") {
            EXPECT_TRUE(defined.count(name)) << "undefined colour @" << name;
        }
    }
    // Window geometry is exact to the pixel; a skin may colour, never resize.
    static const std::regex sizing(R"((^|[\s;{])(padding|margin|min-width|min-height|border-width|border|font-size|font|-GtkWidget-[a-z-]+)\s*:)");
    std::smatch m;
    EXPECT_FALSE(std::regex_search(content.stylesheet, m, sizing)) << "sets " << m.str(2);
}

// Natural sizes of the pieces the program places to the pixel: a window with
// client-side decorations and a custom title bar, and unconstrained copies of
// the client-area controls.
std::vector<int> mockSizes() {
    auto classed = [](GtkWidget* w, const char* cls) {
        gtk_style_context_add_class(gtk_widget_get_style_context(w), cls);
        return w;
    };
    GtkWidget* window = classed(gtk_window_new(GTK_WINDOW_TOPLEVEL), "vantelo-window");
    GtkWidget* bar = classed(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0), "vantelo-titlebar");
    gtk_container_add(GTK_CONTAINER(bar), classed(gtk_image_new_from_icon_name("video-display", GTK_ICON_SIZE_MENU), "vantelo-titlebar-icon"));
    gtk_container_add(GTK_CONTAINER(bar), classed(gtk_label_new("Pexaro网络电视"), "title"));
    gtk_container_add(GTK_CONTAINER(bar), classed(classed(gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU), "titlebutton"), "close"));
    gtk_window_set_titlebar(GTK_WINDOW(window), bar);
    GtkWidget* client = classed(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0), "vantelo-client");
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(client), fixed);
    gtk_container_add(GTK_CONTAINER(window), client);
    GtkWidget* button = classed(gtk_button_new_with_label("电视直播节目表"), "vantelo-button");
    GtkWidget* group = classed(gtk_frame_new("软件更新"), "vantelo-groupbox");
    GtkWidget* edit = classed(gtk_scrolled_window_new(nullptr, nullptr), "vantelo-editbox");
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(edit), GTK_SHADOW_IN);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(edit), FALSE);
    gtk_container_add(GTK_CONTAINER(edit), gtk_text_view_new());
    GtkWidget* bar2 = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, nullptr);
    std::vector<GtkWidget*> pieces = {bar, button, group, edit, bar2};
    for (std::size_t i = 1; i < pieces.size(); ++i) gtk_fixed_put(GTK_FIXED(fixed), pieces[i], 0, 0);
    gtk_widget_set_size_request(client, 818, 529);
    // Hidden widgets measure as zero; the toplevel itself never maps.
    gtk_widget_show_all(bar);
    gtk_widget_show_all(client);
    pieces.insert(pieces.begin(), window);
    std::vector<int> sizes;
    for (GtkWidget* w : pieces) {
        GtkRequisition natural;
        gtk_widget_get_preferred_size(w, nullptr, &natural);
        sizes.push_back(natural.width);
        sizes.push_back(natural.height);
    }
    gtk_widget_destroy(window);
    return sizes;
}

TEST_P(SkinBlock, KeepsEveryPlacedPieceItsSize) {
    if (!test::ensureGtk()) GTEST_SKIP() << "no X display";
    ASSERT_NE(test::loadAttachRes(), nullptr);
    ASSERT_EQ(test::attach(encodeSkin("bare", "")), SKINH_OK);
    const std::vector<int> bare = mockSizes();
    ASSERT_EQ(test::attach(block), SKINH_OK);
    // window, title bar, button, group box, edit box, scroll bar: width, height
    EXPECT_EQ(mockSizes(), bare);
}

TEST_P(SkinBlock, AppliesWithoutAnyWarning) {
    if (!test::ensureGtk()) GTEST_SKIP() << "no X display";
    ASSERT_NE(test::loadAttachRes(), nullptr);
    test::StderrCapture err;
    const int code = test::attach(block);
    GtkWidget* button = test::styledButton();
    gtk_widget_show_all(gtk_widget_get_toplevel(button));  // forces every rule to be computed
    const std::string colour = test::widgetColour(button, "background-color");
    gtk_widget_destroy(gtk_widget_get_toplevel(button));
    EXPECT_EQ(code, SKINH_OK);
    EXPECT_EQ(err.text(), "");
}

INSTANTIATE_TEST_SUITE_P(AllSkins, SkinBlock, ::testing::Range(1, kSkinCount + 1));

// Each skin must look like itself: no two may share both the title bar and
// the client area colours (a copied file would).
TEST(SkinBlocks, EachSkinHasItsOwnLook) {
    if (!test::ensureGtk()) GTEST_SKIP() << "no X display";
    std::set<std::string> looks;
    for (int n = 1; n <= kSkinCount; ++n) {
        ASSERT_EQ(test::attach(test::readFile(blockPath(n))), SKINH_OK) << n;
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_style_context_add_class(gtk_widget_get_style_context(window), "vantelo-window");
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        GtkWidget* client = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_style_context_add_class(gtk_widget_get_style_context(bar), "vantelo-titlebar");
        gtk_style_context_add_class(gtk_widget_get_style_context(client), "vantelo-client");
        gtk_container_add(GTK_CONTAINER(box), bar);
        gtk_container_add(GTK_CONTAINER(box), client);
        gtk_container_add(GTK_CONTAINER(window), box);
        const std::string look = test::widgetColour(bar, "background-color") + " " +
                                 test::widgetColour(bar, "color") + " " +
                                 test::widgetColour(client, "background-color");
        gtk_widget_destroy(window);
        EXPECT_TRUE(looks.insert(look).second) << "skin " << n << " repeats " << look;
    }
}

}  // namespace
}  // namespace vantelo::skinengine
