#include "controls/page_load_recovery.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace vantelo::controls {

namespace {

// The local clock time `seconds` from now, as "HH:MM:SS".
std::string clockIn(int seconds) {
  GDateTime* now = g_date_time_new_now_local();
  GDateTime* then = g_date_time_add_seconds(now, seconds);
  gchar* text = g_date_time_format(then, "%H:%M:%S");
  std::string clock = text;
  g_free(text);
  g_date_time_unref(then);
  g_date_time_unref(now);
  return clock;
}

}  // namespace

struct PageLoadRecovery::Signals {
  static PageLoadRecovery* self(gpointer data) { return static_cast<PageLoadRecovery*>(data); }

  static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, gpointer data) {
    PageLoadRecovery* recovery = self(data);
    std::optional<LoadFailure> failure = classifyLoadError(error);
    if (recovery->httpStatus_ != 0 &&
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
      failure = LoadFailure::kHttpStatus;
    }
    if (!failure) return FALSE;  // the engine's own handling: nothing is shown for these
    recovery->failed(address != nullptr ? address : "", *failure);
    return TRUE;
  }

  // An error status on the page itself stops its load here, so that the
  // server's error page never shows; the load then fails as any other.
  static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    const guint status = webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(response));
    if (status < 400) return FALSE;
    self(data)->httpStatus_ = static_cast<int>(status);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    PageLoadRecovery* recovery = self(data);
    if (event == WEBKIT_LOAD_STARTED) recovery->httpStatus_ = 0;
    if (event != WEBKIT_LOAD_COMMITTED) return;
    if (recovery->ownPageCommitting_) {
      recovery->ownPageCommitting_ = false;
      // An early try asked for while the program's page was on its way goes
      // now, from the loop: started before this commit, the try's load and
      // the page's would cross, and the page's commit be taken for the try's.
      if (std::exchange(recovery->tryOnceShown_, false)) {
        recovery->stopTimer();
        recovery->timer_ = g_idle_add(Signals::timeUp, recovery);
      }
      return;
    }
    const char* address = webkit_web_view_get_uri(view);
    recovery->lastShown_ = address != nullptr ? address : "";
    if (recovery->state_ != State::kShowingPage) {  // a try brought the page back
      recovery->state_ = State::kShowingPage;
      recovery->stopTimer();
      recovery->returnedWhileTrying_ = false;
      recovery->pacing_.pageBack(RetryPacing::Clock::now());
    }
  }

  static gboolean timeUp(gpointer data) {
    PageLoadRecovery* recovery = self(data);
    recovery->timer_ = 0;
    recovery->tryNow();
    return G_SOURCE_REMOVE;
  }
};

PageLoadRecovery::PageLoadRecovery(WebKitWebView* view, std::string ownAddress, LoadFailureWording wording)
    : view_(view), ownAddress_(std::move(ownAddress)), wording_(std::move(wording)) {
  g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
}

PageLoadRecovery::~PageLoadRecovery() {
  stopTimer();
  watch_.reset();
  g_signal_handlers_disconnect_by_data(view_, this);
}

void PageLoadRecovery::failed(const std::string& failedAddress, LoadFailure failure) {
  if (failedAddress == ownAddress_ || failedAddress == lastShown_) {
    retryAddress_ = failedAddress;
  } else if (!lastShown_.empty()) {
    retryAddress_ = lastShown_;
  } else if (!ownAddress_.empty()) {
    retryAddress_ = ownAddress_;
  } else {
    retryAddress_ = failedAddress;
  }
  // Watched only once a page has failed: a run whose page loads never asks
  // the desktop about the network.
  if (!watch_) {
    watch_ = std::make_unique<NetworkReturnWatch>(
        [this](bool available) {
          if (pacing_.networkReported(available)) tryEarly();
        },
        [this] { tryEarly(); });
    pacing_.networkReported(watch_->networkAvailable());
  }

  stopTimer();
  state_ = State::kWaiting;
  const auto now = RetryPacing::Clock::now();
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(pacing_.failed(now));
  waitEnds_ = now + wait;
  timer_ = g_timeout_add(static_cast<guint>(wait.count()), Signals::timeUp, this);
  failedAddress_ = failedAddress;
  message_ = loadFailureMessage(failure, httpStatus_, wording_.server);
  showFailurePage();
  if (std::exchange(returnedWhileTrying_, false)) tryEarly();
}

void PageLoadRecovery::showFailurePage() {
  const auto left = std::chrono::ceil<std::chrono::seconds>(waitEnds_ - RetryPacing::Clock::now());
  const int seconds = static_cast<int>(std::max<std::chrono::seconds::rep>(left.count(), 0));
  const std::string page = loadFailurePageHtml(message_, wording_.shown, clockIn(seconds), seconds);
  ownPageCommitting_ = true;
  // Shown under the failed address, as the engine's own error page would be,
  // so the view's address and history stay those of the page.
  webkit_web_view_load_alternate_html(view_, page.c_str(), failedAddress_.c_str(), nullptr);
}

void PageLoadRecovery::webProcessDied() {
  switch (state_) {
    case State::kWaiting: showFailurePage(); return;  // only the program's page went: the wait goes on
    case State::kTrying: failed(retryAddress_, LoadFailure::kCrashed); return;
    case State::kShowingPage: break;
  }
  if (pacing_.crashMayReload(RetryPacing::Clock::now())) {
    webkit_web_view_reload(view_);
    return;
  }
  const char* address = webkit_web_view_get_uri(view_);
  failed(address != nullptr ? address : lastShown_, LoadFailure::kCrashed);
}

void PageLoadRecovery::tryNow() {
  if (state_ != State::kWaiting) return;
  stopTimer();
  state_ = State::kTrying;
  ownPageCommitting_ = false;
  tryOnceShown_ = false;
  webkit_web_view_load_uri(view_, retryAddress_.c_str());
}

void PageLoadRecovery::tryEarly() {
  // A try already under way may have left before the network came back:
  // should it fail, the early try follows it.
  if (state_ == State::kTrying) returnedWhileTrying_ = true;
  if (state_ != State::kWaiting || !pacing_.mayTryEarly()) return;
  if (ownPageCommitting_) {
    tryOnceShown_ = true;
  } else {
    tryNow();
  }
}

void PageLoadRecovery::stopTimer() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = 0;
}

}  // namespace vantelo::controls
