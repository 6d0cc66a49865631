// Runs one scenario of the shell's window and loop rules and prints a trace
// of what happened, one line per step, for shell_test to compare.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/fatal_error.h"
#include "app/message_loop.h"
#include "app/window_actions.h"
#include "update/program_versions.h"
#include "app/start_up.h"

using vantelo::app::WindowDescription;
using vantelo::app::WindowEvent;
using vantelo::controls::InputEvent;
namespace app = vantelo::app;
namespace controls = vantelo::controls;

namespace {

// Flushes after every line so the trace reaches shell_test's pipe even when the process never gets
// back to main; the fatal scenario ends with status 255 and no "exit" line.
void trace(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Builds a handler that prints its name and then runs the optional follow-up; returning nullopt
// gives no result, which dispatchEvent reports as "hasResult 0" in the dispatch scenario.
app::Handler record(const std::string& name, std::function<void()> then = {}) {
  return [name, then](const controls::EventArgs&) -> std::optional<bool> {
    trace(name);
    if (then) then();
    return std::nullopt;
  };
}

// Every scenario window is 300 by 200 with one tab-stop button named "按钮1" at (10, 10);
// dispatchResults reaches that button both by this name and as controls[0].
WindowDescription window(const std::string& caption) {
  WindowDescription description;
  description.caption = caption;
  description.width = 300;
  description.height = 200;
  description.controls = {{.name = "按钮1", .left = 10, .top = 10, .width = 100, .height = 24, .tabStop = true,
                            .kind = app::Kind<controls::Button>{.settings = {.text = "OK"}}}};
  return description;
}

// Checks openness first, so isWindowEnabled is only asked about an open window; the three words
// are exactly what the expected traces in shell_test compare.
std::string enabled(const WindowDescription& description) {
  return app::isWindowOpen(description) ? (app::isWindowEnabled(description) ? "enabled" : "disabled") : "gone";
}

// Runs `step` once the main loop is going, as a posted message would.
void later(std::function<void()> step) { app::postMessage(std::move(step)); }

// The trace must read created, moved, resized. The destroy is posted rather than requested at
// once, so the resized handler finishes before its window goes.
int eventOrder() {
  // The handlers are capture-less lambdas that name the window, and such a lambda can only refer
  // to variables with static storage, so every description here is static.
  static WindowDescription main = window("main");
  main.on = {{WindowEvent::kCreated, record("created")},
                   {WindowEvent::kMoved, record("moved")},
                   {WindowEvent::kResized, record("resized", [] { later([] { app::requestDestroy(main); }); })}};
  // releaseProgramVersions is handed to startUp as the exit routine; main's final check then shows
  // whether both version values were emptied by the time startUp returned.
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// created asks for its own window's destruction and then runs a nested loop
// (as a message box would): the window is gone before moved could be raised.
int destroyedInsideCreated() {
  static WindowDescription main = window("main");
  static WindowDescription doomed = window("doomed");
  doomed.on = {{WindowEvent::kCreated, record("doomed created",
                                            [] {
                                              // Spins the default GLib context until the destroy
                                              // has been carried out, so doomed is already gone
                                              // when created returns; the expected trace therefore
                                              // has no "doomed moved".
                                              app::requestDestroy(doomed);
                                              while (app::isWindowOpen(doomed)) g_main_context_iteration(nullptr, TRUE);
                                              trace("doomed gone inside created");
                                            })},
                     {WindowEvent::kMoved, record("doomed moved")}};
  main.on = {{WindowEvent::kCreated, record("main created", [] {
                      later([] {
                        // A modal open whose window was destroyed during its own created handler
                        // still returns true, according to the expected trace.
                        trace(std::string("open returned ") + (app::openWindow(doomed, true) ? "true" : "false"));
                        app::requestDestroy(main);
                      });
                    })}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// A window whose created handler only asks for its own destruction is still
// shown; its modal wait ends once the posted message is handled.
int destroyRequestedInCreated() {
  static WindowDescription main = window("main");
  static WindowDescription brief = window("brief");
  // Unlike doomed, brief's created handler does not wait for the destroy, so moved and resized are
  // still traced before brief goes.
  brief.on = {{WindowEvent::kCreated, record("brief created", [] { app::requestDestroy(brief); })},
                    {WindowEvent::kMoved, record("brief moved")},
                    {WindowEvent::kResized, record("brief resized")}};
  main.on = {{WindowEvent::kCreated, record("main created", [] {
                      later([] {
                        // This returns once the posted destroy has been handled inside the modal
                        // wait; the expected trace then reads brief gone and main enabled again.
                        app::openWindow(brief, true);
                        trace("modal wait over, brief " + enabled(brief) + ", main " + enabled(main));
                        app::requestDestroy(main);
                      });
                    })}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// Two modal windows nest; the inner one's created handler asks for the
// outer one's destruction, which the inner wait carries out.
int nestedModal() {
  static WindowDescription main = window("main");
  static WindowDescription outer = window("outer");
  static WindowDescription inner = window("inner");
  inner.on = {{WindowEvent::kCreated, record("inner created", [] {
                       // The check below is posted, so it runs inside inner's wait after outer's
                       // destroy has been handled there; main shows enabled at that point because
                       // outer's disabling has been undone.
                       app::requestDestroy(outer);
                       later([] {
                         trace("inner wait ran the destroy: outer " + enabled(outer) + ", main " + enabled(main));
                         // Closing inner ends its wait; the expected trace then shows main
                         // disabled again, which is the state inner recorded when it opened while
                         // outer was still up.
                         app::closeWindow(inner);
                       });
                     })}};
  outer.on = {{WindowEvent::kCreated, record("outer created", [] {
                       later([] {
                         trace("main " + enabled(main) + " under outer");
                         // Blocks in inner's wait; outer is gone before this returns, yet this
                         // posted step still runs to its end and traces.
                         app::openWindow(inner, true);
                         trace("inner returned: outer " + enabled(outer) + ", main " + enabled(main));
                       });
                     })}};
  main.on = {{WindowEvent::kCreated, record("main created", [] {
                      later([] {
                        // After outer returns, main is still disabled in the expected trace, yet
                        // the destroy request below ends the run with status 0.
                        app::openWindow(outer, true);
                        trace("outer returned: main " + enabled(main));
                        app::requestDestroy(main);
                      });
                    })}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// The quit message arriving inside a modal wait ends that wait first, then
// the outer loop.
int quitInsideModal() {
  static WindowDescription main = window("main");
  static WindowDescription dialog = window("dialog");
  // The quit is posted from inside dialog's created handler, so it is handled by the modal wait
  // that openWindow runs.
  dialog.on = {{WindowEvent::kCreated, record("dialog created", [] { app::postQuit(0); })}};
  main.on = {{WindowEvent::kCreated, record("main created", [] {
                      later([] {
                        app::openWindow(dialog, true);
                        // No destroy is requested here; the quit already handled ends the main
                        // loop after this step returns, with dialog still enabled.
                        trace("modal wait returned, dialog " + enabled(dialog));
                      });
                    })}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// Opening an open window only brings it forward.
int reopen() {
  static WindowDescription main = window("main");
  // Counts how many times created is raised; it is static so the capture-less handler can reach
  // it.
  static int created = 0;
  // record is not used here, so no "created" line is traced and the expected trace begins with
  // "second open".
  main.on = {{WindowEvent::kCreated, [](const controls::EventArgs&) -> std::optional<bool> {
                      ++created;
                      later([] {
                        // A second open of the already open main returns true and, per the
                        // expected trace, leaves the count at 1, so created is not raised again.
                        trace(std::string("second open ") + (app::openWindow(main, false) ? "true" : "false") +
                              ", created " + std::to_string(created) + " time(s)");
                        app::requestDestroy(main);
                      });
                      return std::nullopt;
                    }}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// What a handler hands back, as dispatchEvent reports it.
int dispatchResults() {
  static WindowDescription main = window("main");
  // std::get throws bad_variant_access unless controls[0] holds a Button kind; window() builds it
  // as one.
  std::get<app::Kind<controls::Button>>(main.controls[0].kind).on = {
      {controls::Button::Event::kClicked, [](const controls::EventArgs&) -> std::optional<bool> { return std::nullopt; }},
      {InputEvent::kLeftButtonDown, [](const controls::EventArgs&) -> std::optional<bool> { return false; }},
      {InputEvent::kLeftButtonUp, [](const controls::EventArgs&) -> std::optional<bool> { return true; }},
      {InputEvent::kMouseMove,
       [](const controls::EventArgs& args) -> std::optional<bool> { return std::get<int>(args.at(0)) > 5; }},
  };
  main.on = {{WindowEvent::kCreated, record("main created", [] {
                      later([] {
                        // Prints the four DispatchResult fields; in the expected trace only the
                        // "false" case, delivered with a false result, has refused 1.
                        auto show = [](const char* what, controls::DispatchResult r) {
                          trace(std::string(what) + ": delivered " + (r.delivered ? "1" : "0") + " hasResult " +
                                (r.hasResult ? "1" : "0") + " result " + (r.result ? "1" : "0") + " refused " +
                                (r.refused() ? "1" : "0"));
                        };
                        // An event of another kind, though first of its enum as clicked is.
                        show("unbound",
                             app::dispatchEvent(main, "按钮1", controls::PageView::Event::kAboutToNavigate, {}));
                        // "按钮9" matches no control, so nothing is delivered and every field reads
                        // 0.
                        show("unknown control", app::dispatchEvent(main, "按钮9", controls::Button::Event::kClicked, {}));
                        show("no value", app::dispatchEvent(main, "按钮1", controls::Button::Event::kClicked, {}));
                        show("false", app::dispatchEvent(main, "按钮1", InputEvent::kLeftButtonDown, {}));
                        show("true", app::dispatchEvent(main, "按钮1", InputEvent::kLeftButtonUp, {}));
                        // The handler compares args.at(0) with 5; 7 > 5, so the result is 1.
                        show("argument 7", app::dispatchEvent(main, "按钮1", InputEvent::kMouseMove, {7}));
                        app::requestDestroy(main);
                      });
                    })}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

// The fatal error: the box is answered by a timer, the process ends with 255
// and the exit routine does not run.
int fatal() {
  // Every 50 ms this looks for a visible message dialog among the toplevels, traces its text and
  // title, and answers it with OK. G_SOURCE_CONTINUE keeps the timer alive, because the process
  // ends through fatalError rather than through this callback.
  g_timeout_add(50, [](gpointer) -> gboolean {
    for (GList* windows = gtk_window_list_toplevels(), *at = windows; at != nullptr; at = at->next) {
      if (GTK_IS_MESSAGE_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data))) {
        gchar* text = nullptr;
        g_object_get(at->data, "text", &text, nullptr);
        std::string shown = text ? text : "";
        g_free(text);
        // Turns each CRLF into '|' so the message fits on one trace line; "a\r\n\r\nb" becomes
        // "a||b". After a replace, i points at the '|', which is not '\r', so the search moves on.
        for (std::size_t i = 0; (i = shown.find("\r\n", i)) != std::string::npos;) shown.replace(i, 2, "|");
        trace("box: " + shown + " / " + gtk_window_get_title(GTK_WINDOW(at->data)));
        gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_OK);
      }
    }
    return G_SOURCE_CONTINUE;
  }, nullptr);
  static WindowDescription main = window("main");
  // fatalError is raised inside created, so startUp never returns here: main prints no "exit" line
  // and shell_test expects status 255.
  main.on = {{WindowEvent::kCreated, record("main created", [] { app::fatalError("载入启动窗口失败", 0); })}};
  return app::startUp(main, {vantelo::update::releaseProgramVersions});
}

}  // namespace

int main(int argc, char** argv) {
  // A missing argument returns 2 with no output. An unrecognized name also ends with 2, but it
  // still prints the exit line.
  if (argc < 2) return 2;
  const std::string scenario = argv[1];
  // Both values are set before the scenario runs, so the check at the end reads "released" only if
  // something cleared them during the run.
  vantelo::update::programVersions().currentVersion = "1.0";
  vantelo::update::programVersions().fetchedVersion = "0.9";
  int status = 2;
  if (scenario == "event-order") status = eventOrder();
  if (scenario == "destroyed-inside-created") status = destroyedInsideCreated();
  if (scenario == "destroy-requested-in-created") status = destroyRequestedInCreated();
  if (scenario == "nested-modal") status = nestedModal();
  if (scenario == "quit-inside-modal") status = quitInsideModal();
  if (scenario == "reopen") status = reopen();
  if (scenario == "dispatch") status = dispatchResults();
  if (scenario == "fatal") status = fatal();
  // True only when both values test false after startUp returns.
  const bool released = !vantelo::update::programVersions().currentVersion && !vantelo::update::programVersions().fetchedVersion;
  trace(std::string("exit ") + std::to_string(status) + (released ? ", values released" : ", values kept"));
  return status;
}
