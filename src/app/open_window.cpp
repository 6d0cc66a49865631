#include "app/make_control.h"
#include "app/message_loop.h"
#include "app/modal_windows.h"
#include "app/program_icon.h"
#include "app/shell.h"
#include "app/window_actions.h"
#include "app/window_stacking.h"

namespace vantelo::app {

namespace {

bool exists(std::uint64_t serial) { return shell().windows().findSerial(serial) != nullptr; }

// What follows a window's destruction: a modal wait for it ends, and once no
// window is left the run ends.
void destroyWindow(OpenWindow& window) {
  shell().windows().retire(window);
  if (shell().loop().loopStarted && shell().windows().empty()) postQuit(0);
}

void closeOpenWindow(OpenWindow& window) {
  const std::uint64_t serial = window.serial;
  if (dispatchEvent(*window.description, "", WindowEvent::kCloseRequested, {}).refused()) return;
  OpenWindow* still = shell().windows().findSerial(serial);
  if (still == nullptr) return;
  if (still->modal) reenableDisabledWindows(*still);
  destroyWindow(*still);
}

// A window whose destroy was asked for but not yet carried out goes now.
void destroyIfPending(OpenWindow& window) {
  window.destroyPending = false;
  reenableDisabledWindows(window);
  destroyWindow(window);
}

// An open window is only brought forward, unless its destroy is pending:
// then it goes, and the description opens anew.
bool bringForwardIfOpen(const WindowDescription& description) {
  OpenWindow* open = shell().windows().find(description);
  if (open == nullptr) return false;
  if (!open->destroyPending) {
    open->frame->activate();
    return true;
  }
  destroyIfPending(*open);
  return false;
}

std::unique_ptr<OpenWindow> makeWindow(const WindowDescription& description, bool modal) {
  auto window = std::make_unique<OpenWindow>();
  window->serial = shell().windows().nextSerial();
  window->description = &description;
  window->owned = modal || !description.showInTaskbar;
  window->frame = std::make_unique<WindowFrame>(description, window->owned ? &shell().ownerWindow() : nullptr);
  window->frame->setIcons(iconsFor(description));
  window->frame->signalCloseAsked.connect([serial = window->serial] {
    if (OpenWindow* open = shell().windows().findSerial(serial)) {
      if (open->enabled) closeOpenWindow(*open);
    }
  });
  window->frame->signalMinimiseAsked.connect([serial = window->serial] {
    if (OpenWindow* open = shell().windows().findSerial(serial)) {
      if (open->enabled) minimiseWithDisabledWindows(*open);
    }
  });
  return window;
}

// A control goes into the client area, or into the container control its
// entry names, which comes later in the list and so exists already.
bool placeControl(OpenWindow& window, std::size_t index, controls::Control& control) {
  const auto& entries = window.description->controls;
  const ControlEntry& entry = entries[index];
  if (entry.parent.empty()) {
    window.frame->clientArea().place(control.widget(), entry.left, entry.top, entry.width, entry.height);
    return true;
  }
  for (std::size_t j = index + 1; j < entries.size(); ++j) {
    if (entries[j].name == entry.parent) {
      return window.controls[j]->placeChild(control.widget(), entry.left, entry.top, entry.width, entry.height);
    }
  }
  return false;
}

// A control's full screen takes the window's too.
void followFullScreen(std::uint64_t serial, controls::Control& control) {
  control.setFullScreenHandler([serial, &control](bool on) {
    if (OpenWindow* open = shell().windows().findSerial(serial)) open->frame->showFullScreen(control.widget(), on);
  });
}

// Controls are built from the last entry to the first, so that containers
// exist before what they hold. False when one cannot be built or placed.
bool buildControls(OpenWindow& window) {
  const WindowDescription& description = *window.description;
  window.controls.resize(description.controls.size());
  for (std::size_t i = description.controls.size(); i-- > 0;) {
    const ControlEntry& entry = description.controls[i];
    auto control =
        makeControl(entry, [owner = &description, name = entry.name](EventKey event, const controls::EventArgs& args) {
          return dispatchEvent(*owner, name, event, args);
        });
    if (!control || !placeControl(window, i, *control)) return false;
    followFullScreen(window.serial, *control);
    control->widget().set_sensitive(entry.enabled);
    control->widget().set_can_focus(entry.tabStop && control->canTakeFocus());
    window.controls[i] = std::move(control);
  }
  return true;
}

void showControls(OpenWindow& window) {
  gtk_widget_realize(GTK_WIDGET(window.frame->gobj()));
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    Gtk::Widget& widget = window.controls[i]->widget();
    if (window.description->controls[i].visible)
      widget.show_all();
    else
      widget.hide();
    if (widget.get_visible() && !widget.get_realized()) gtk_widget_realize(widget.gobj());
  }
  restack(window);
}

// created, then moved and resized only while the window still exists: a
// handler may destroy it.
void raiseOpeningEvents(const WindowDescription& description, std::uint64_t serial) {
  dispatchEvent(description, "", WindowEvent::kCreated, {});
  for (WindowEvent event : {WindowEvent::kMoved, WindowEvent::kResized}) {
    if (exists(serial)) dispatchEvent(description, "", event, {});
  }
}

// Showing activates the window.
void showWindow(OpenWindow& window) {
  const WindowDescription& description = *window.description;
  if (description.startPosition == StartPosition::kMinimised) window.frame->iconify();
  if (description.startPosition == StartPosition::kMaximised && description.maximisable) window.frame->maximize();
  window.frame->show();
  window.frame->activate();
  restack(window);
}

}  // namespace

bool openWindow(const WindowDescription& description, bool modal) {
  if (bringForwardIfOpen(description)) return true;
  // What is already queued runs before the window exists.
  dispatchWaitingMessages();
  auto window = makeWindow(description, modal);
  const std::uint64_t serial = window->serial;
  if (!buildControls(*window)) return false;  // the frame and what was built go with `window`
  showControls(shell().windows().add(std::move(window)));
  // What building the controls queued runs before the window hears it was created.
  dispatchWaitingMessages();
  raiseOpeningEvents(description, serial);
  if (OpenWindow* open = shell().windows().findSerial(serial)) showWindow(*open);
  if (modal) {
    if (OpenWindow* open = shell().windows().findSerial(serial)) disableOtherWindows(*open);
    modalWait(serial);
  }
  return true;
}

void requestDestroy(const WindowDescription& description) {
  OpenWindow* open = shell().windows().find(description);
  if (open == nullptr) return;
  open->destroyPending = true;
  postMessage([serial = open->serial] {
    OpenWindow* target = shell().windows().findSerial(serial);
    if (target != nullptr && target->destroyPending) destroyIfPending(*target);
  });
}

void closeWindow(const WindowDescription& description) {
  if (OpenWindow* open = shell().windows().find(description)) closeOpenWindow(*open);
}

bool isWindowOpen(const WindowDescription& description) { return shell().windows().find(description) != nullptr; }

bool isWindowEnabled(const WindowDescription& description) {
  OpenWindow* open = shell().windows().find(description);
  return open != nullptr && open->enabled;
}

}  // namespace vantelo::app
