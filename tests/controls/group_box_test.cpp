#include "controls/group_box.h"

#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>

#include "controls_test_support.h"

namespace vantelo::controls {
namespace {

struct Rect {
  int left, top, width, height;
};

TEST(GroupBox, ChildrenLandAtTheirRectanglesInTheBoxCoordinates) {
  if (!test::displayReady()) GTEST_SKIP() << "no X display";
  test::HostWindow host(303, 160);
  GroupBox group({"软件更新"});
  host.place(group.widget(), 8, 8, 280, 136);
  const Rect rects[] = {{11, 26, 264, 112}, {0, 0, 10, 10}, {-5, 100, 30, 60}, {270, 120, 40, 40}};
  Gtk::DrawingArea children[4];
  for (int i = 0; i < 4; ++i) group.place(children[i], rects[i].left, rects[i].top, rects[i].width, rects[i].height);
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(test::waitUntil([&] { return group.widget().get_allocated_width() == 280; }));

  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    int x = -1, y = -1;
    // Where the child sits, seen from the group box and from the window.
    ASSERT_TRUE(children[i].translate_coordinates(group.widget(), 0, 0, x, y));
    EXPECT_EQ(x, rects[i].left);
    EXPECT_EQ(y, rects[i].top);
    ASSERT_TRUE(children[i].translate_coordinates(host.window(), 0, 0, x, y));
    EXPECT_EQ(x, 8 + rects[i].left);
    EXPECT_EQ(y, 8 + rects[i].top);
    // Exactly its size: neither grown to its wishes nor shrunk to the box.
    EXPECT_EQ(children[i].get_allocated_width(), rects[i].width);
    EXPECT_EQ(children[i].get_allocated_height(), rects[i].height);
  }
  // The frame under the children fills the whole box, and the box stays its size.
  EXPECT_EQ(group.frame().get_allocated_width(), 280);
  EXPECT_EQ(group.frame().get_allocated_height(), 136);
  EXPECT_EQ(group.widget().get_allocated_height(), 136);
  EXPECT_EQ(group.frame().get_label(), "软件更新");
  EXPECT_FALSE(group.canTakeFocus());
}

// What reaches beyond the box is cut off at its edge.
TEST(GroupBox, ClipsChildrenAtItsEdges) {
  if (!test::displayReady()) GTEST_SKIP() << "no X display";
  test::HostWindow host(200, 200);
  GroupBox group({"x"});
  host.place(group.widget(), 20, 20, 100, 100);
  Gtk::DrawingArea red;
  red.signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(1, 0, 0);
    cr->paint();
    return true;
  });
  group.place(red, 50, 50, 120, 120);  // reaches 70 px past the box
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(test::waitUntil([&] { return red.get_allocated_width() == 120; }));
  auto image = test::snapshot(host.window());
  EXPECT_EQ(test::pixel(image, 20 + 60, 20 + 60), 0xFF0000u);
  EXPECT_NE(test::pixel(image, 20 + 110, 20 + 60), 0xFF0000u);
  EXPECT_NE(test::pixel(image, 20 + 60, 20 + 110), 0xFF0000u);
}

}  // namespace
}  // namespace vantelo::controls
