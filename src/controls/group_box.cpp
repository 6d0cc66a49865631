/*
 * Builds the group box from one ExactLayout that holds both the children and the etched frame, put
 * at 0, 0. On each allocation the children are placed first, then the frame is stretched over the
 * whole box.
 */
#include "controls/group_box.h"

namespace vantelo::controls {

GroupBox::GroupBox(const GroupBoxSettings& settings) {
  layout_.get_style_context()->add_class("vantelo-groupbox");
  layout_.set_can_focus(false);
  frame_.get_style_context()->add_class("vantelo-groupbox");
  frame_.set_label(settings.caption);
  frame_.set_shadow_type(Gtk::SHADOW_ETCHED_IN);
  frame_.set_can_focus(false);
  frame_.show();
  layout_.put(frame_, 0, 0);
}

void GroupBox::place(Gtk::Widget& child, int left, int top, int width, int height) {
  layout_.place(child, left, top, width, height);
}

void GroupBox::Layout::on_size_allocate(Gtk::Allocation& allocation) {
  ExactLayout::on_size_allocate(allocation);
  int minimum = 0, natural = 0;
  frame_.get_preferred_width(minimum, natural);
  frame_.get_preferred_height(minimum, natural);
  // The frame was put without a stored rectangle, so ExactLayout skipped it. Its sizes are asked
  // only because GTK wants that before allocating.
  frame_.size_allocate(Gtk::Allocation(0, 0, allocation.get_width(), allocation.get_height()));
}

}  // namespace vantelo::controls
