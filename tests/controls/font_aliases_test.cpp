/*
 * Checks that installFontAliases makes each listed family name resolve to the expected installed
 * face. The first check asks fontconfig directly, the way a text renderer would. The second asks
 * Pango the way the widgets do, and also checks fixed pitch and the em width. Each check installs
 * the aliases itself and stops if that fails.
 */
#include "platform/font_aliases.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "controls_test_support.h"

namespace vantelo::platform {
namespace {

// What fontconfig picks for a family name, the way a text renderer asks.
std::string matchedFamily(const char* family) {
  // A Chinese language tag is added so coverage for that language weighs in the match. Config
  // substitution, where aliases apply, must run before default substitution and before
  // FcFontMatch. An empty string comes back when nothing matches or the match has no family.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string name;
  FcChar8* value = nullptr;
  // value points into match, so it is copied into name before match is destroyed.
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) {
    name = reinterpret_cast<const char*>(value);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return name;
}

struct AliasCase {
  const char* asked;
  const char* face;
};

class FontAlias : public ::testing::TestWithParam<AliasCase> {
 protected:
  // ASSERT inside SetUp ends the case before any lookup when the aliases cannot be installed.
  void SetUp() override { ASSERT_TRUE(installFontAliases()); }
};

TEST_P(FontAlias, ResolvesToTheInstalledFace) {
  EXPECT_EQ(matchedFamily(GetParam().asked), GetParam().face);
}

INSTANTIATE_TEST_SUITE_P(Table, FontAlias,
                         ::testing::Values(AliasCase{"新宋体", "Noto Sans Mono CJK SC"},
                                           AliasCase{"NSimSun", "Noto Sans Mono CJK SC"},
                                           AliasCase{"nsimsun", "Noto Sans Mono CJK SC"},
                                           AliasCase{"宋体", "Noto Serif CJK SC"},
                                           AliasCase{"SimSun", "Noto Serif CJK SC"},
                                           AliasCase{"Verdana", "DejaVu Sans"}));

// What the widgets get: Pango's choice for the face at the edit box's size,
// and the same advance for narrow and wide Latin letters.
TEST(FontAliasInPango, NewSongTiIsTheFixedPitchCjkFace) {
  ASSERT_TRUE(installFontAliases());
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* description = pango_font_description_from_string("新宋体 20px");
  PangoFont* font = pango_context_load_font(context, description);
  ASSERT_NE(font, nullptr);
  // pango_font_describe hands back a new description that the caller owns; it is freed below.
  PangoFontDescription* loaded = pango_font_describe(font);
  EXPECT_STREQ(pango_font_description_get_family(loaded), "Noto Sans Mono CJK SC");

  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, description);
  auto widthOf = [layout](const char* text) {
    pango_layout_set_text(layout, text, -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return width;
  };
  // Ten narrow letters as wide as ten wide ones shows the face has fixed pitch.
  EXPECT_EQ(widthOf("iiiiiiiiii"), widthOf("WWWWWWWWWW"));
  // "20px" in the description sets a 20-pixel size, so one ideograph is 20 pixels across.
  EXPECT_EQ(widthOf("中"), 20);  // an ideograph is one em: the character height
  // Each object created above is released: the layout, both descriptions, the font and the
  // context.
  g_object_unref(layout);
  pango_font_description_free(loaded);
  g_object_unref(font);
  pango_font_description_free(description);
  g_object_unref(context);
}

}  // namespace
}  // namespace vantelo::platform
