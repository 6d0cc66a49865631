#pragma once
#include <gtkmm/frame.h>

#include <string>

#include "controls/control.h"
#include "controls/exact_layout.h"

namespace vantelo::controls {

struct GroupBoxSettings {
  std::string caption;
};

// An etched frame with a caption that also holds controls: a child's
// rectangle is given in the group box's own coordinates, 0, 0 being its
// top-left corner, and the child is cut off at the box's edges.
class GroupBox : public ControlWith<GroupBoxSettings> {
 public:
  explicit GroupBox(const GroupBoxSettings& settings);
  Gtk::Widget& widget() override { return layout_; }

  void place(Gtk::Widget& child, int left, int top, int width, int height);
  bool placeChild(Gtk::Widget& child, int left, int top, int width, int height) override {
    place(child, left, top, width, height);
    return true;
  }
  Gtk::Frame& frame() { return frame_; }

 private:
  // The frame fills the whole box, beneath the children.
  class Layout : public ExactLayout {
   public:
    explicit Layout(Gtk::Frame& frame) : frame_(frame) {}

   protected:
    void on_size_allocate(Gtk::Allocation& allocation) override;

   private:
    Gtk::Frame& frame_;
  };

  Gtk::Frame frame_;
  Layout layout_{frame_};
};

}  // namespace vantelo::controls
