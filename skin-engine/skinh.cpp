// SkinH_AttachRes: turns a .SHE block into one screen-wide CSS provider, so
// every window of the process (message dialogs and windows opened later
// included) picks the skin up through GTK's own style cascade.
#include "skinh.h"

#include <gtk/gtk.h>

#include <cstdint>

#include "she_format.h"

namespace {

using vantelo::skinengine::ParseStatus;

// The provider currently in force and the screen it was added to.
struct InstalledSkin {
  GtkCssProvider* provider = nullptr;
  GdkScreen* screen = nullptr;
};

InstalledSkin& installed() {
  static InstalledSkin skin;
  return skin;
}

int resultFor(ParseStatus status) {
  switch (status) {
    case ParseStatus::ok:
    case ParseStatus::noData: return SKINH_OK;
    case ParseStatus::badMagic: return SKINH_E_MAGIC;
    case ParseStatus::truncatedHeader: return SKINH_E_TRUNCATED;
    case ParseStatus::unsupportedVersion: return SKINH_E_VERSION;
    case ParseStatus::badHeaderLength: return SKINH_E_HEADER_LENGTH;
    case ParseStatus::lengthMismatch: return SKINH_E_LENGTH_MISMATCH;
    case ParseStatus::badChecksum: return SKINH_E_CHECKSUM;
    case ParseStatus::invalidText: return SKINH_E_TEXT;
  }
  return SKINH_E_TEXT;
}

// Having a handler connected also keeps GTK from printing its own warning.
// Deprecation notices are not errors: the rule still takes effect.
void onParsingError(GtkCssProvider*, GtkCssSection*, GError* error, gpointer userData) {
  if (error != nullptr && error->domain == GTK_CSS_PROVIDER_ERROR && error->code == GTK_CSS_PROVIDER_ERROR_DEPRECATED) {
    return;
  }
  *static_cast<bool*>(userData) = true;
}

// Loads the stylesheet into a fresh provider; null when GTK found an error,
// so a half-understood skin is never shown.
GtkCssProvider* loadStylesheet(const std::string& css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  bool failed = false;
  // Disconnected before returning: the handler lives in this library,
  // which its user may unload while the provider lives on.
  const gulong handler = g_signal_connect(provider, "parsing-error", G_CALLBACK(onParsingError), &failed);
  GError* error = nullptr;
  const gboolean loaded =
      gtk_css_provider_load_from_data(provider, css.data(), static_cast<gssize>(css.size()), &error);
  g_signal_handler_disconnect(provider, handler);
  if (error != nullptr) g_error_free(error);
  if (!loaded || failed) {
    g_object_unref(provider);
    return nullptr;
  }
  return provider;
}

}  // namespace

extern "C" SKINH_API int SkinH_AttachRes(const unsigned char* data, int length, const char* /*password*/, int /*a*/,
                                         int /*b*/, int /*c*/) {
  if (data == nullptr || length == 0) return SKINH_OK;
  if (length < 0) return SKINH_E_ARGUMENT;

  // parseSkin copies name and stylesheet out of the caller's buffer; from
  // here on nothing refers to `data`.
  vantelo::skinengine::SkinContent content;
  const ParseStatus status = vantelo::skinengine::parseSkin(data, static_cast<std::size_t>(length), &content);
  if (status != ParseStatus::ok) return resultFor(status);

  // Before gtk_init() there is no default display and hence no screen.
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return SKINH_E_NO_DISPLAY;

  GtkCssProvider* provider = loadStylesheet(content.stylesheet);
  if (provider == nullptr) return SKINH_E_STYLESHEET;

  // Add the new skin before removing the old one, so no window is ever
  // restyled with no skin at all in between.
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_USER);
  InstalledSkin& current = installed();
  if (current.provider != nullptr) {
    gtk_style_context_remove_provider_for_screen(current.screen, GTK_STYLE_PROVIDER(current.provider));
    g_object_unref(current.provider);
    g_object_unref(current.screen);
  }
  current.provider = provider;
  current.screen = GDK_SCREEN(g_object_ref(screen));
  return SKINH_OK;
}
