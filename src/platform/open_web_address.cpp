#include "platform/open_web_address.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/own_environment.h"
#include "platform/private_files.h"

namespace vantelo::platform {
namespace {

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlnum(char c) { return isAsciiAlpha(c) || isAsciiDigit(c); }

bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// A DNS label: letters, digits and inner hyphens, at most 63 bytes.
bool isHostLabel(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
    return false;
  }
  return std::all_of(label.begin(), label.end(), [](char c) { return isAsciiAlnum(c) || c == '-'; });
}

bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  while (true) {
    auto dot = host.find('.');
    if (!isHostLabel(host.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    host.remove_prefix(dot + 1);
  }
}

bool isPort(std::string_view port) {
  if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isAsciiDigit)) {
    return false;
  }
  return std::stoul(std::string(port)) <= 65535;
}

// host[:port], optionally followed by a path, query or fragment.
bool isBareHostAddress(std::string_view address) {
  auto authority = address.substr(0, address.find_first_of("/?#"));
  auto colon = authority.find(':');
  if (colon == std::string_view::npos) return isHostName(authority);
  return isHostName(authority.substr(0, colon)) && isPort(authority.substr(colon + 1));
}

// Length of a leading "scheme:" (without the colon), or 0 when there is none.
std::size_t schemeLength(std::string_view address) {
  if (address.empty() || !isAsciiAlpha(address.front())) return 0;
  std::size_t i = 1;
  while (i < address.size() &&
         (isAsciiAlnum(address[i]) || address[i] == '+' || address[i] == '-' || address[i] == '.')) {
    ++i;
  }
  return i < address.size() && address[i] == ':' ? i : 0;
}

std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

std::optional<std::string> addressForDesktop(std::string_view address) {
  if (address.empty() || hasControlCharacter(address)) return std::nullopt;

  // Checked before the scheme: "127.0.0.1:8080" and "localhost:8080" read as
  // scheme-like text but are a host and a port.
  if (isBareHostAddress(address)) return "http://" + std::string(address);

  auto length = schemeLength(address);
  if (length == 0) return std::nullopt;
  auto scheme = lowered(address.substr(0, length));
  if (scheme != "http" && scheme != "https") return std::nullopt;

  auto rest = address.substr(length + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest.find_first_of("/?#", 2) == 2) {
    return std::nullopt;  // no host to open
  }
  return scheme + ":" + std::string(rest);
}

void openWebAddress(const std::string& address) {
  auto target = addressForDesktop(address);
  if (!target) {
    // Escaped: the refused text may hold terminal control sequences.
    gchar* shown = g_strescape(address.c_str(), nullptr);
    g_printerr("vantelo: not handing \"%s\" to the desktop: not a web address\n", shown);
    g_free(shown);
    return;
  }

  // No shell: the address travels as one argument. Without
  // G_SPAWN_DO_NOT_REAP_CHILD GLib starts xdg-open through an intermediate
  // child that it reaps at once, so no zombie is left behind even when no
  // main loop runs, and nothing waits for the browser. The browser gets the
  // environment the program was started with, not the program's own switches,
  // and the user's file mask, not the program's private one.
  std::array<gchar*, 3> argv{const_cast<gchar*>("xdg-open"), target->data(), nullptr};
  gchar** environment = environmentForUserPrograms();
  GError* error = nullptr;
  const bool started = g_spawn_async(nullptr, argv.data(), environment, G_SPAWN_SEARCH_PATH, restoreUserFileMask,
                                     nullptr, nullptr, &error);
  g_strfreev(environment);
  if (!started) {
    g_printerr("vantelo: cannot start xdg-open: %s\n", error->message);
    g_error_free(error);
  }
}

}  // namespace vantelo::platform
