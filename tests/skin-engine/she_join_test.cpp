// Joining the shared stylesheet with a palette, as a table: what a join
// fills in, and every way a stylesheet and a palette can disagree. An error
// must name the file, the line and the key, since it is all a build log shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_label_name.h"
#include "she_join.h"

namespace vantelo::skinengine {
namespace {

// An empty message means the join is expected to succeed and give joined; otherwise joined is null
// and never read.
struct Case {
    const char* label;
    const char* stylesheet;
    const char* palette;
    const char* joined;                 // expected result when the join succeeds
    std::vector<std::string> message;   // fragments of the expected error, in order
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.label; }

class JoinTable : public ::testing::TestWithParam<Case> {};

TEST_P(JoinTable, FillsPlaceholdersOrNamesTheFault) {
    const Case& c = GetParam();
    // The file names are the ones errors are expected to cite, and "07" is the number that fills
    // ${number}.
    const JoinResult result = joinSkin({"skin.css", c.stylesheet}, {"07-test.palette", c.palette}, "07");
    if (c.message.empty()) {
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.stylesheet, c.joined);
        return;
    }
    // A failed join must leave the stylesheet empty and never return a partial result.
    EXPECT_EQ(result.stylesheet, "");
    // Each search starts just past the previous match, so the fragments must appear in the given
    // order; {"skin.css:2: ", "accent", ...} requires the location before the key.
    std::size_t from = 0;
    for (const std::string& fragment : c.message) {
        const std::size_t at = result.error.find(fragment, from);
        ASSERT_NE(at, std::string::npos) << "\"" << fragment << "\" missing from: " << result.error;
        from = at + fragment.size();
    }
}

const Case kCases[] = {
    {"single-line entries, the number and a repeated key",
     "/* name: ${name} */\n/* Skin ${number} */\n@define-color skin_face ${skin_face};\na { color: ${skin_face}; }\n",
     "name: Paper\nskin_face: #f4f1ea\n",
     "/* name: Paper */\n/* Skin 07 */\n@define-color skin_face #f4f1ea;\na { color: #f4f1ea; }\n", {}},
    {"block entry keeps its lines and their indent verbatim",
     "button {\n  color: red;\n${face}\n}\n",
     "face:\n  background-image: none;\n\tbox-shadow: none;\n",
     "button {\n  color: red;\n  background-image: none;\n\tbox-shadow: none;\n}\n", {}},
    {"comments, blank lines and a lone dollar sign pass through",
     "a { border-radius: ${radius}; content: \"$5 {x}\"; }\n",
     "# shapes\n\nradius: 3px\n\n# end\n",
     "a { border-radius: 3px; content: \"$5 {x}\"; }\n", {}},
    {"value keeps everything after the first colon and space",
     "a { background-image: ${image}; }\n",
     "image: linear-gradient(to bottom, shade(@x, 1.10) 0%, @x 48%)\n",
     "a { background-image: linear-gradient(to bottom, shade(@x, 1.10) 0%, @x 48%); }\n", {}},
    {"empty block entry fills nothing",
     "a {\n${extra}\n}\n",
     "extra:\n",
     "a {\n\n}\n", {}},
    {"placeholder without an entry",
     "a {}\nb { color: ${accent}; }\n",
     "",
     nullptr, {"skin.css:2: ", "accent", "07-test.palette"}},
    {"entry the stylesheet never uses",
     "a { color: ${face}; }\n",
     "face: #fff\n\nglow: none\n",
     nullptr, {"07-test.palette:3: ", "glow", "skin.css"}},
    {"entry given twice",
     "a { color: ${face}; }\n",
     "face: #fff\nfg: #000\nface: #eee\n",
     nullptr, {"07-test.palette:3: ", "face", "line 1"}},
    {"block entry given twice",
     "a {\n${face}\n}\n",
     "face:\n  color: red;\nface:\n  color: blue;\n",
     nullptr, {"07-test.palette:3: ", "face", "line 1"}},
    {"palette sets the number the file name gives",
     "/* Skin ${number} */\n",
     "number: 08\n",
     nullptr, {"07-test.palette:1: ", "number"}},
    {"placeholder with a space in its key",
     "a {}\nb { color: ${skin face}; }\n",
     "skin: #fff\n",
     nullptr, {"skin.css:2: ", "${skin"}},
    {"placeholder never closed",
     "a { color: ${face;\n}\n",
     "face: #fff\n",
     nullptr, {"skin.css:1: ", "${face"}},
    {"empty placeholder",
     "a { color: ${}; }\n",
     "",
     nullptr, {"skin.css:1: ", "${}"}},
    {"line without a colon",
     "a { color: ${face}; }\n",
     "face #fff\n",
     nullptr, {"07-test.palette:1: ", "face #fff"}},
    {"value glued to the colon",
     "a { color: ${face}; }\n",
     "face:#fff\n",
     nullptr, {"07-test.palette:1: ", "face:#fff"}},
    {"indented line after a single-line entry",
     "a { color: ${face}; }\n",
     "face: #fff\n  color: red;\n",
     nullptr, {"07-test.palette:2: ", "indented"}},
    {"a blank line ends a block entry",
     "a {\n${face}\n}\n",
     "face:\n  color: red;\n\n  color: blue;\n",
     nullptr, {"07-test.palette:4: ", "indented"}},
};

// Each label becomes a test name through CaseLabelName, so every label must stay distinct once its
// non-alphanumerics become '_'.
INSTANTIATE_TEST_SUITE_P(Join, JoinTable, ::testing::ValuesIn(kCases), test::CaseLabelName());

}  // namespace
}  // namespace vantelo::skinengine
