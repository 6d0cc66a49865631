/*
 * Rewrites the engine's right-click menu for one view each time it is about to show. contextMenu
 * walks the menu once and keeps what works() allows. It swaps the engine's open-in-new-window item
 * for one bound to openLinkAction_ that carries the link's address, drops the rest, and lets
 * tidySeparators close the gaps. Choosing that item fires the action's activate, which
 * openLinkChosen turns into a call of openLink_.
 */
#include "controls/page_context_menu.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/web_address.h"

namespace vantelo::controls {

namespace {

// The engine's items that do what they say here.
bool works(WebKitContextMenuAction action) {
  // Any action not listed here falls to default and is removed from the menu: saving, navigation,
  // opening media or images in a window, and the stock open-link item.
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU:
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD:
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC:
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP:
    case WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD: return true;
    default: return false;
  }
}

// The engine's own wording of a stock item, so that the item reads as the
// rest of the menu does (and in the same language). The wording is only
// published through the old action type.
std::string stockLabel(WebKitContextMenuItem* item) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkAction* action = webkit_context_menu_item_get_action(item);
  const char* label = action != nullptr ? gtk_action_get_label(action) : nullptr;
  G_GNUC_END_IGNORE_DEPRECATIONS
  return label != nullptr ? label : "Open Link in New _Window";
}

// Separators left at either end, or side by side, once items are gone.
void tidySeparators(WebKitContextMenu* menu) {
  // Items are collected first and removed after the walk, so the list is not changed while it is
  // walked. Example: [sep, Copy, sep, sep, Paste, sep] drops the first sep (nothing kept before
  // it), the fourth (a separator just before it) and the trailing one that last points to, leaving
  // [Copy, sep, Paste].
  std::vector<WebKitContextMenuItem*> drop;
  WebKitContextMenuItem* last = nullptr;
  bool previousWasSeparator = true;  // a separator at the top goes
  for (GList* node = webkit_context_menu_get_items(menu); node != nullptr; node = node->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    const bool separator = webkit_context_menu_item_is_separator(item);
    if (separator && previousWasSeparator) drop.push_back(item);
    // last is the final item that stays, so for a run of separators at the bottom it is the first
    // of the run, and the check below removes that one.
    if (!(separator && previousWasSeparator)) last = item;
    previousWasSeparator = separator;
  }
  if (last != nullptr && webkit_context_menu_item_is_separator(last)) drop.push_back(last);
  for (WebKitContextMenuItem* item : drop) webkit_context_menu_remove(menu, item);
}

}  // namespace

struct PageContextMenu::Signals {
  static PageContextMenu* self(gpointer data) { return static_cast<PageContextMenu*>(data); }

  static gboolean contextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                              gpointer data) {
    PageContextMenu* owner = self(data);
    const char* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
    std::vector<WebKitContextMenuItem*> drop;
    WebKitContextMenuItem* openLink = nullptr;
    // position counts separators too, since ++position also runs on continue, so openLinkAt is an
    // index into the whole menu.
    int openLinkAt = -1;
    int position = 0;
    for (GList* node = webkit_context_menu_get_items(menu); node != nullptr; node = node->next, ++position) {
      auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
      if (webkit_context_menu_item_is_separator(item)) continue;
      const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
      // The item is kept only for a link that isWebAddress accepts; otherwise it falls to works(),
      // which drops it.
      if (action == WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW && isWebAddress(link)) {
        openLink = item;
        openLinkAt = position;
      } else if (!works(action)) {
        drop.push_back(item);
      }
    }
    // The engine's own item would ask it for a window it cannot have; ours
    // hands the address over.
    if (openLink != nullptr) {
      WebKitContextMenuItem* replacement = webkit_context_menu_item_new_from_gaction(
          G_ACTION(owner->openLinkAction_), stockLabel(openLink).c_str(), g_variant_new_string(link));
      // The replacement is inserted before any item is removed, so openLinkAt still names the
      // original's place; the original moves one down and is then removed, leaving the replacement
      // where it stood.
      webkit_context_menu_insert(menu, replacement, openLinkAt);
      webkit_context_menu_remove(menu, openLink);
    }
    for (WebKitContextMenuItem* item : drop) webkit_context_menu_remove(menu, item);
    tidySeparators(menu);
    // TRUE tells the engine the signal is handled, so it shows nothing.
    return webkit_context_menu_get_n_items(menu) == 0;  // no menu rather than an empty one
  }

  static void openLinkChosen(GSimpleAction*, GVariant* address, gpointer data) {
    // An activation without a parameter carries no address and does nothing.
    if (address == nullptr) return;
    const std::string chosen = g_variant_get_string(address, nullptr);
    self(data)->openLink_(chosen);
  }
};

PageContextMenu::PageContextMenu(WebKitWebView* view, OpenLink openLink)
    : view_(view),
      openLink_(std::move(openLink)),
      openLinkAction_(g_simple_action_new("vantelo-open-link-in-browser", G_VARIANT_TYPE_STRING)) {
  // The view is held for this object's lifetime, so the destructor can still disconnect from it.
  g_object_ref(view_);
  g_signal_connect(openLinkAction_, "activate", G_CALLBACK(Signals::openLinkChosen), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(Signals::contextMenu), this);
}

PageContextMenu::~PageContextMenu() {
  // Handlers go before the references, so no signal can call into this object once it is gone.
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(openLinkAction_, this);
  g_object_unref(openLinkAction_);
  g_object_unref(view_);
}

}  // namespace vantelo::controls
