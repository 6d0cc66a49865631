#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window_description.h"
#include "app/window_frame.h"
#include "controls/control.h"

namespace vantelo::app {

// What exists of a window while it is open.
struct OpenWindow {
  std::uint64_t serial = 0;  // tells apart successive openings of one description
  const WindowDescription* description = nullptr;
  std::unique_ptr<WindowFrame> frame;
  std::vector<std::unique_ptr<controls::Control>> controls;  // aligned with description->controls
  bool enabled = true;
  bool destroyPending = false;
  bool modal = false;
  bool owned = false;  // owned by the hidden owner window
  // For a modal window: what its opening disabled, and how each was before.
  std::vector<std::pair<std::uint64_t, bool>> disabledWindows;

  int controlIndexOf(const GtkWidget* widget) const;
};

// The program's open windows, on the one UI thread.
class WindowRegistry {
 public:
  OpenWindow* find(const WindowDescription& description);
  OpenWindow* findSerial(std::uint64_t serial);
  OpenWindow* findToplevel(const GtkWidget* toplevel);
  OpenWindow& add(std::unique_ptr<OpenWindow> window);
  // Takes the window out and discards its controls; its objects are kept
  // until releaseRetired.
  void retire(OpenWindow& window);
  void releaseRetired();
  bool empty() const { return open_.empty(); }
  std::vector<OpenWindow*> all();
  std::uint64_t nextSerial() { return ++serial_; }

 private:
  std::map<std::uint64_t, std::unique_ptr<OpenWindow>> open_;
  std::vector<std::unique_ptr<OpenWindow>> retired_;
  std::uint64_t serial_ = 0;
};

}  // namespace vantelo::app
