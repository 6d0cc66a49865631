#pragma once
#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GSimpleAction GSimpleAction;

namespace vantelo::controls {

// The view's right-click menu, cut to what works in a framed view that has
// no window of its own: no item saves a file, opens the page's media or
// images in a window of the engine's, or takes the view away from its page
// (back, forward, a link followed in place). "Open Link in New Window" on a
// web address stays, and hands the address to openLink: the user's choice
// of the item is the press that a new window answers. Copying, editing,
// the media's own controls and reloading stay as the engine offers them.
class PageContextMenu {
 public:
  using OpenLink = std::function<void(const std::string& address)>;

  PageContextMenu(WebKitWebView* view, OpenLink openLink);
  ~PageContextMenu();
  PageContextMenu(const PageContextMenu&) = delete;
  PageContextMenu& operator=(const PageContextMenu&) = delete;

 private:
  struct Signals;
  WebKitWebView* view_;
  OpenLink openLink_;
  GSimpleAction* openLinkAction_;  // the menu's items keep it; its handler goes with this object
};

}  // namespace vantelo::controls
