#include "controls/page_view.h"

#include <glibmm/main.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <utility>

#include "controls/dialog_text.h"
#include "controls/live_media_trim.h"
#include "controls/page_load_recovery.h"
#include "controls/page_permissions.h"
#include "controls/unshowable_address.h"
#include "controls/web_address.h"
#include "controls/web_context.h"
#include "platform/gpu_render_node.h"
#include "platform/message_box.h"
#include "platform/open_web_address.h"

namespace vantelo::controls {

struct PageView::Signals {
  using enum Event;

  static PageView* self(gpointer data) { return static_cast<PageView*>(data); }

  static DispatchResult raise(PageView* view, Event event, const EventArgs& args = {}) {
    if (view->recovery_->hidesEvents()) return {};  // the program's own failure page and its tries
    return view->sink_ ? view->sink_(event, args) : DispatchResult{};
  }

  static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    PageView* view = self(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      g_object_ref(decision);
      const bool refused = raise(view, kAboutToNavigate).refused();
      if (refused) {
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      g_object_unref(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
      g_object_ref(decision);
      webkit_policy_decision_ignore(decision);
      g_object_unref(decision);
      openInBrowser(view, action);
      return TRUE;
    }
    return FALSE;
  }

  // Scripts that call window.open arrive here once the policy let them through.
  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    openInBrowser(self(data), action);
    return nullptr;
  }

  // The engine has no window of its own to open; as the system's engine
  // did, a new window's page goes to the user's browser, and other schemes
  // are dropped. Each launch of the browser must answer a press of the
  // user's: a page that opens windows in a loop, or from a timer, would
  // otherwise start dozens of browsers in a second.
  static void openInBrowser(PageView* view, WebKitNavigationAction* action) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!webkit_navigation_action_is_user_gesture(action)) return;
    handOver(view, uri != nullptr ? uri : "");
  }

  // Web addresses only, each in answer to a press (see UserPresses).
  static void handOver(PageView* view, const std::string& address) {
    if (!isWebAddress(address.c_str()) || !view->presses_->mayHandOver()) return;
    std::weak_ptr<bool> alive = view->alive_;
    if (raise(view, kAboutToOpenWindow).refused() || alive.expired()) return;
    view->presses_->handedOver();
    platform::openWebAddress(address);
  }

  static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    PageView* view = self(data);
    std::weak_ptr<bool> alive = view->alive_;
    switch (event) {
      case WEBKIT_LOAD_STARTED: raise(view, kLoadStarted); break;
      case WEBKIT_LOAD_COMMITTED:
        view->dialogFlood_.pageCommitted();
        raise(view, kNavigated);
        break;
      case WEBKIT_LOAD_FINISHED:
        raise(view, kLoadFinished);
        if (alive.expired()) return;
        raise(view, kDocumentReady);
        break;
      default: break;
    }
  }

  static void progress(GObject* object, GParamSpec*, gpointer data) {
    const double fraction = webkit_web_view_get_estimated_load_progress(WEBKIT_WEB_VIEW(object));
    raise(self(data), kLoadProgress, {static_cast<int>(fraction * 100 + 0.5)});
  }

  static void title(GObject*, GParamSpec*, gpointer data) { raise(self(data), kTitleChanged); }

  static void mouseTarget(WebKitWebView*, WebKitHitTestResult*, guint, gpointer data) {
    raise(self(data), kStatusTextChanged);
  }

  static void historyChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer data) {
    PageView* view = self(data);
    std::weak_ptr<bool> alive = view->alive_;
    const bool forward = webkit_web_view_can_go_forward(view->view_);
    const bool back = webkit_web_view_can_go_back(view->view_);
    raise(view, kCommandStateChanged, {0, forward});
    if (alive.expired()) return;
    raise(view, kCommandStateChanged, {1, back});
  }

  static DialogFloodGuard::Time now() { return DialogFloodGuard::Time(g_get_monotonic_time()); }

  // With Silent set the engine may show no dialog of its own: each request
  // is answered as a dismissed dialog would be. Without it, alerts,
  // confirmations and prompts get a message box of their own, as the
  // system's engine showed them: drawn inside the page they could sit under
  // an overlay that no click reaches. The answer is given from the loop, not
  // from inside the engine's signal. A page that asks back to back too often
  // gets no more boxes (see DialogFloodGuard): each modal box would keep the
  // user from closing the window.
  static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    PageView* view = self(data);
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const bool asks = type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
    if (view->silent_) {  // a dismissed box; leaving the page is allowed, or no link would work
      if (asks) webkit_script_dialog_confirm_set_confirmed(dialog, type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM);
      return TRUE;
    }
    if (!view->dialogFlood_.mayShow(now())) {
      // A prompt left unset answers null; leaving the page is allowed, or
      // the flooding page could never be left.
      if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      return TRUE;
    }
    webkit_script_dialog_ref(dialog);
    std::weak_ptr<bool> alive = view->alive_;
    Glib::signal_idle().connect_once(
        [view, dialog, type, asks, alive] {
          const std::string message = dialogTextForBox(webkit_script_dialog_get_message(dialog));
          const std::string caption = "来自网页的消息";
          if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {  // an answer left unset is null, as Cancel gives
            const auto answer = platform::showPromptBox(
                message, promptDefaultForBox(webkit_script_dialog_prompt_get_default_text(dialog)), caption);
            if (answer) webkit_script_dialog_prompt_set_text(dialog, answer->c_str());
          } else {
            const int button =
                platform::showMessageBox(message, asks ? platform::message_box_style::kOkCancel : 0, caption);
            if (asks) webkit_script_dialog_confirm_set_confirmed(dialog, button == platform::message_box_button::kOk);
          }
          if (!alive.expired()) {
            view->dialogFlood_.answered(now());
            webkit_script_dialog_close(dialog);
          }
          webkit_script_dialog_unref(dialog);
        },
        Glib::PRIORITY_DEFAULT);
    return TRUE;
  }

  // The engine's sign-in dialog would be drawn inside the page, where an
  // overlay may cover it, and the program has no place for passwords. The
  // request goes on without credentials, so the page shows the server's
  // answer to that (its 401 page) or, failing that, the failure page.
  static gboolean authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
    webkit_authentication_request_authenticate(request, nullptr);
    return TRUE;
  }

  static gboolean suppressWhenSilent(WebKitWebView*, gpointer, gpointer data) { return self(data)->silent_; }

  // The engine's web process died (a crash, or killed): the view would stay
  // blank. The recovery reloads it, or past a few times a minute shows the
  // program's failure page and tries on its schedule. An end the program
  // asked for is no death.
  static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    self(data)->recovery_->webProcessDied();
  }

  static gboolean enterFullScreen(WebKitWebView*, gpointer data) {
    PageView* view = self(data);
    if (!view->fullScreen_) return FALSE;
    view->isFullScreen_ = true;
    view->fullScreen_(true);
    return TRUE;
  }

  static gboolean leaveFullScreen(WebKitWebView*, gpointer data) {
    PageView* view = self(data);
    if (!view->isFullScreen_) return view->fullScreen_ != nullptr;  // the window has left already
    view->isFullScreen_ = false;
    if (view->fullScreen_) view->fullScreen_(false);
    return TRUE;
  }
};

double PageView::zoomForTextSize(TextSize size) {
  // The five text sizes, smallest to largest, as text-only zoom factors.
  static constexpr std::array<double, 5> kZoom = {0.7, 0.85, 1.0, 1.15, 1.3};
  return kZoom[std::clamp(static_cast<std::size_t>(size), std::size_t{0}, kZoom.size() - 1)];
}

PageView::PageView(const PageViewSettings& settings, EventSink<Event> sink)
    : sink_(std::move(sink)), silent_(settings.silent), alive_(std::make_shared<bool>(true)) {
  // The page's live TV starts, with sound, as soon as the page asks: the
  // engine's default lets only silent media play by itself, and the page's
  // play button may sit under an overlay or outside the framed region.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sharedWebContext(), "website-policies", policies, nullptr));
  g_object_unref(policies);
  g_object_ref_sink(view_);
  widget_ = Glib::wrap(GTK_WIDGET(view_));
  gtk_widget_set_can_focus(GTK_WIDGET(view_), TRUE);

  WebKitSettings* engine = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(engine, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(engine, TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(engine, FALSE);
  keepPageStorageWithinBudget(view_, settings.url);
  trimLiveMediaBehindPlayHead(view_);
  // Without a GPU the compositor falls back to software GL, which costs CPU
  // and leaves parts of a view that reaches beyond its window unpainted;
  // plain painting has neither problem there. It also plays video on clearly
  // less CPU (the engine's GL video sink then goes unused), but the engine
  // never calls a page's requestVideoFrameCallback without its compositor.
  if (!platform::machineHasGpuRenderNode()) {
    webkit_settings_set_hardware_acceleration_policy(engine, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  webkit_settings_set_zoom_text_only(engine, TRUE);
  webkit_web_view_set_zoom_level(view_, zoomForTextSize(settings.textSize));

  // First, so that it sees each load change before the events are raised.
  recovery_ = std::make_unique<PageLoadRecovery>(view_, settings.url, settings.failureWording);
  presses_ = std::make_unique<UserPresses>(GTK_WIDGET(view_), [this] { dialogFlood_.userActed(); });
  downloads_ = std::make_unique<PageDownloads>(view_, [this](const std::string& address) {
    if (!isWebAddress(address.c_str()) || !presses_->mayHandOver()) return false;
    presses_->handedOver();
    platform::openWebAddress(address);
    return true;
  });
  // A link chosen from the menu: the choice is the user's press.
  contextMenu_ = std::make_unique<PageContextMenu>(view_, [this](const std::string& address) {
    presses_->pressed();
    Signals::handOver(this, address);
  });
  refusePermissionsAndPrinting(view_);
  keepPageOnUnshowableAddress(view_);
  const std::pair<const char*, GCallback> engineSignals[] = {
      {"decide-policy", G_CALLBACK(Signals::decidePolicy)},
      {"create", G_CALLBACK(Signals::create)},
      {"load-changed", G_CALLBACK(Signals::loadChanged)},
      {"notify::estimated-load-progress", G_CALLBACK(Signals::progress)},
      {"notify::title", G_CALLBACK(Signals::title)},
      {"mouse-target-changed", G_CALLBACK(Signals::mouseTarget)},
      {"script-dialog", G_CALLBACK(Signals::scriptDialog)},
      {"authenticate", G_CALLBACK(Signals::authenticate)},
      {"run-file-chooser", G_CALLBACK(Signals::suppressWhenSilent)},
      {"web-process-terminated", G_CALLBACK(Signals::processTerminated)},
      {"enter-fullscreen", G_CALLBACK(Signals::enterFullScreen)},
      {"leave-fullscreen", G_CALLBACK(Signals::leaveFullScreen)},
  };
  for (const auto& [signal, handler] : engineSignals) g_signal_connect(view_, signal, handler, this);
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed", G_CALLBACK(Signals::historyChanged), this);
  wakeLock_ = std::make_unique<PlaybackWakeLock>(view_);

  if (!settings.url.empty()) webkit_web_view_load_uri(view_, settings.url.c_str());
}

PageView::~PageView() {
  *alive_ = false;
  wakeLock_.reset();
  recovery_.reset();
  contextMenu_.reset();
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  delete widget_;
  g_object_unref(view_);
}

void PageView::discard() {
  if (discarded_) return;
  discarded_ = true;
  // Nothing of the page reaches the window any more, and no try brings it back.
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  recovery_.reset();
  wakeLock_.reset();
  // Ending the web process stops the page's scripts, sound and requests at
  // once; unloading it would run the page's own unload handlers first.
  webkit_web_view_stop_loading(view_);
  webkit_web_view_terminate_web_process(view_);
}

void PageView::leaveFullScreen() {
  if (!isFullScreen_) return;
  // The engine's own exitFullscreen, in a script world of the program's that
  // the page cannot reach: the page may have replaced its own. The window
  // leaves full screen at once, whatever the page does.
  webkit_web_view_evaluate_javascript(view_, "document.fullscreenElement && document.exitFullscreen().catch(() => {})",
                                      -1, "vantelo", nullptr, nullptr, nullptr, nullptr);
  isFullScreen_ = false;
  if (fullScreen_) fullScreen_(false);
}

}  // namespace vantelo::controls
