#pragma once
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <cstdint>
#include <string>

#include "controls/control.h"

namespace vantelo::controls {

enum class EditBorder { kNone, kSunken };
enum class ScrollBars { kNone, kHorizontal, kVertical, kBoth };

struct EditBoxSettings {
  std::string text;  // CR LF line breaks as stored
  EditBorder border = EditBorder::kSunken;
  bool multiLine = true;
  ScrollBars scrollBars = ScrollBars::kVertical;
  bool readOnly = true;
  bool hideSelection = true;
  int selectionStart = 0, selectionLength = 0;  // in characters
  std::string fontFace = "新宋体";
  int fontPixelHeight = 20;  // character height, as a pixel size
  bool fixedPitch = true;
  std::uint32_t textColour = 0x000000;  // 0xRRGGBB
  std::uint32_t backgroundColour = 0xFFFFFF;
};

// A text box. Read-only, it still lets the user select and copy and shows
// the caret, but nothing the user does changes its text.
class EditBox : public ControlWith<EditBoxSettings> {
 public:
  explicit EditBox(const EditBoxSettings& settings);
  Gtk::Widget& widget() override { return scroller_; }
  bool canTakeFocus() const override { return true; }
  // A read-only box claims no key; a writable multi-line box keeps Enter.
  bool claimsEnter() const { return !readOnly_ && multiLine_; }

  Gtk::TextView& textView() { return view_; }
  // The text as shown: CR LF and lone CR become LF.
  std::string text() const;

 private:
  // Focus asked of the box goes to its text; the frame around never keeps it.
  class Scroller : public Gtk::ScrolledWindow {
   public:
    explicit Scroller(Gtk::TextView& view) : view_(view) {}

   protected:
    void on_grab_focus() override { view_.grab_focus(); }

   private:
    Gtk::TextView& view_;
  };

  void applyStyle(const EditBoxSettings& settings);
  void placeSelection(int start, int length);
  void showSelection(bool shown);

  Gtk::TextView view_;
  Scroller scroller_{view_};
  Glib::RefPtr<Gtk::CssProvider> style_;
  bool readOnly_;
  bool multiLine_;
};

// CR LF and lone CR become LF; the text view only knows LF.
std::string toDisplayLineBreaks(const std::string& text);

}  // namespace vantelo::controls
