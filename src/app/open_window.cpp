#include <gdkmm/pixbufloader.h>

#include "app/make_control.h"
#include "app/message_loop.h"
#include "app/program_icon.h"
#include "app/shell.h"
#include "app/window_actions.h"

namespace vantelo::app {

namespace {

std::vector<Glib::RefPtr<Gdk::Pixbuf>> loadIcons(const std::vector<IconImage>& images) {
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
  for (const IconImage& image : images) {
    try {
      auto loader = Gdk::PixbufLoader::create("png");
      loader->write(image.data, image.size);
      loader->close();
      icons.push_back(loader->get_pixbuf());
    } catch (const Glib::Error&) {
      // A broken icon leaves the window without that size, nothing worse.
    }
  }
  return icons;
}

// The windows a modal one disabled get their state back; the one that is
// enabled again takes the focus back too, as the owner of a closed dialog does.
void reenableDisabledWindows(OpenWindow& window) {
  for (const auto& [serial, wasEnabled] : window.disabledWindows) {
    OpenWindow* other = shell().windows().findSerial(serial);
    if (other == nullptr) continue;
    other->enabled = wasEnabled;
    if (wasEnabled && other->frame && other->frame->get_visible()) other->frame->activate();
  }
  window.disabledWindows.clear();
}

// What follows a window's destruction: the awaited window's wait ends, and
// once no window is left the run ends.
void destroyWindow(OpenWindow& window) {
  shell().windows().retire(window);
  if (shell().loop().loopStarted && shell().windows().empty()) postQuit(0);
}

void closeOpenWindow(OpenWindow& window) {
  const std::uint64_t serial = window.serial;
  const WindowDescription& description = *window.description;
  if (dispatchEvent(description, "", WindowEvent::kCloseRequested, {}).refused()) return;
  OpenWindow* still = shell().windows().findSerial(serial);
  if (still == nullptr) return;
  if (still->modal) reenableDisabledWindows(*still);
  destroyWindow(*still);
}

// Every control window of its own becomes a real X window: the page view's
// engine paints completely only into a native window when the view reaches
// beyond the client area, and a native window can only be covered, for
// drawing and for the mouse, by native siblings above it.
std::vector<GdkWindow*> ownWindows(Gtk::Widget& widget) {
  std::vector<GdkWindow*> windows;
  if (!widget.get_realized()) return windows;
  if (widget.get_has_window()) {
    windows.push_back(gtk_widget_get_window(widget.gobj()));
    return windows;
  }
  // Input-only panes keep their window private; find it among the parent's.
  GdkWindow* parent = gtk_widget_get_window(widget.gobj());
  for (GList* child = gdk_window_peek_children(parent); child != nullptr; child = child->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(child->data), &owner);
    if (owner == widget.gobj()) windows.push_back(GDK_WINDOW(child->data));
  }
  return windows;
}

// Puts the controls' windows in list order, the first entry on top. Only a
// window with a page view needs native ones; elsewhere they would only cost.
void restack(OpenWindow& window) {
  bool holdsPage = false;
  for (const auto& control : window.controls) {
    holdsPage = holdsPage || dynamic_cast<const controls::PageView*>(control.get()) != nullptr;
  }
  for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
    if (!*it) continue;
    const bool isPage = dynamic_cast<const controls::PageView*>(it->get()) != nullptr;
    for (GdkWindow* own : ownWindows((*it)->stackingWidget())) {
      if (holdsPage) gdk_window_ensure_native(own);
      // Until the engine first paints (a page may hold it up with a script
      // dialog), the server fills the view white rather than leaving what
      // was on the screen before.
      if (isPage) {
        const GdkRGBA white{1, 1, 1, 1};
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gdk_window_set_background_rgba(own, &white);
        G_GNUC_END_IGNORE_DEPRECATIONS
      }
      gdk_window_raise(own);
    }
  }
}

bool exists(std::uint64_t serial) { return shell().windows().findSerial(serial) != nullptr; }

}  // namespace

bool openWindow(const WindowDescription& description, bool modal) {
  auto& registry = shell().windows();
  // 1. An open window is only brought forward, unless a destroy is pending.
  if (OpenWindow* open = registry.find(description)) {
    if (!open->destroyPending) {
      open->frame->activate();
      return true;
    }
    open->destroyPending = false;
    reenableDisabledWindows(*open);
    destroyWindow(*open);
  }
  // 2.
  dispatchWaitingMessages();

  // 3. The frame.
  auto window = std::make_unique<OpenWindow>();
  window->serial = registry.nextSerial();
  window->description = &description;
  window->owned = modal || !description.showInTaskbar;
  window->frame = std::make_unique<WindowFrame>(description, window->owned ? &shell().ownerWindow() : nullptr);
  window->frame->setIcons(loadIcons(description.icon.empty() ? programIcon() : description.icon));
  const std::uint64_t serial = window->serial;
  window->frame->signalCloseAsked.connect([serial] {
    if (OpenWindow* open = shell().windows().findSerial(serial)) {
      if (open->enabled) closeOpenWindow(*open);
    }
  });

  // 4. Controls, the last entry first.
  window->controls.resize(description.controls.size());
  for (std::size_t i = description.controls.size(); i-- > 0;) {
    const ControlEntry& entry = description.controls[i];
    const std::string name = entry.name;
    const WindowDescription* owner = &description;
    auto control = makeControl(entry, [owner, name](EventKey event, const controls::EventArgs& args) {
      return dispatchEvent(*owner, name, event, args);
    });
    if (!control) return false;  // the frame and what was built go with `window`
    Gtk::Widget& widget = control->widget();
    if (entry.parent.empty()) {
      window->frame->clientArea().place(widget, entry.left, entry.top, entry.width, entry.height);
    } else {
      // A control inside a group box; the box comes later in the list, so it exists.
      controls::GroupBox* box = nullptr;
      for (std::size_t j = i + 1; j < description.controls.size() && box == nullptr; ++j) {
        if (description.controls[j].name == entry.parent) {
          box = dynamic_cast<controls::GroupBox*>(window->controls[j].get());
        }
      }
      if (box == nullptr) return false;
      box->place(widget, entry.left, entry.top, entry.width, entry.height);
    }
    if (auto* page = dynamic_cast<controls::PageView*>(control.get())) {
      const std::uint64_t owner = serial;
      page->setFullScreenHandler([owner, page](bool on) {
        if (OpenWindow* open = shell().windows().findSerial(owner)) {
          open->frame->showFullScreen(page->widget(), on);
        }
      });
    }
    widget.set_sensitive(entry.enabled);
    widget.set_can_focus(entry.tabStop && control->canTakeFocus());
    window->controls[i] = std::move(control);
  }
  OpenWindow& added = registry.add(std::move(window));

  // 5, 6. Stacking order, then the visible controls shown.
  gtk_widget_realize(GTK_WIDGET(added.frame->gobj()));
  for (std::size_t i = 0; i < description.controls.size(); ++i) {
    Gtk::Widget& widget = added.controls[i]->widget();
    if (description.controls[i].visible) widget.show_all(); else widget.hide();
    if (widget.get_visible() && !widget.get_realized()) gtk_widget_realize(widget.gobj());
  }
  restack(added);

  // 7.
  dispatchWaitingMessages();

  // 8. created, moved, resized, each only while the window still exists.
  dispatchEvent(description, "", WindowEvent::kCreated, {});
  if (exists(serial)) dispatchEvent(description, "", WindowEvent::kMoved, {});
  if (exists(serial)) dispatchEvent(description, "", WindowEvent::kResized, {});

  // 9. Shown; showing activates it.
  if (OpenWindow* open = registry.findSerial(serial)) {
    if (description.startPosition == StartPosition::kMinimised) open->frame->iconify();
    if (description.startPosition == StartPosition::kMaximised && description.maximisable) open->frame->maximize();
    open->frame->show();
    open->frame->activate();
    restack(*open);
  }

  // 10. A modal window disables every other window that has no owner.
  if (modal) {
    if (OpenWindow* open = registry.findSerial(serial)) {
      open->modal = true;
      for (OpenWindow* other : registry.all()) {
        if (other == open || other->owned) continue;
        open->disabledWindows.emplace_back(other->serial, other->enabled);
        other->enabled = false;
      }
    }
  }

  // 11.
  if (modal) modalWait(serial);
  return true;
}

void requestDestroy(const WindowDescription& description) {
  OpenWindow* open = shell().windows().find(description);
  if (open == nullptr) return;
  open->destroyPending = true;
  const std::uint64_t serial = open->serial;
  postMessage([serial] {
    OpenWindow* target = shell().windows().findSerial(serial);
    if (target == nullptr || !target->destroyPending) return;
    target->destroyPending = false;
    reenableDisabledWindows(*target);
    destroyWindow(*target);
  });
}

void closeWindow(const WindowDescription& description) {
  if (OpenWindow* open = shell().windows().find(description)) closeOpenWindow(*open);
}

bool isWindowOpen(const WindowDescription& description) {
  return shell().windows().find(description) != nullptr;
}

bool isWindowEnabled(const WindowDescription& description) {
  OpenWindow* open = shell().windows().find(description);
  return open != nullptr && open->enabled;
}

controls::DispatchResult dispatchEvent(const WindowDescription& description, const std::string& control,
                                       EventKey event, const controls::EventArgs& args) {
  const Handler* handler = control.empty() ? findHandler(description.on, event) : nullptr;
  for (const ControlEntry& entry : description.controls) {
    if (!control.empty() && entry.name == control) {
      handler = std::visit([&](const auto& kind) { return findHandler(kind.on, event); }, entry.kind);
    }
  }
  if (handler == nullptr) return {};
  ++shell().loop().handlerDepth;
  std::optional<bool> value;
  try {
    value = (*handler)(args);
  } catch (...) {
    --shell().loop().handlerDepth;
    throw;
  }
  --shell().loop().handlerDepth;
  return {true, value.has_value(), value.value_or(false)};
}

}  // namespace vantelo::app
