// What the desktop is handed to open: only ever an http or https address
// (as GLib, an independent reader, sees its scheme), free of control
// characters, made from the given address without other change, and handed
// over unchanged when it comes back.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/open_web_address.h"

namespace {

std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  const auto target = vantelo::platform::addressForDesktop(address);
  if (!target) return 0;

  const std::string& out = *target;
  for (const char c : out) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
  }
  const char* scheme = g_uri_peek_scheme(out.c_str());  // lowered, interned
  FUZZ_CHECK(scheme != nullptr);
  const std::string_view seen(scheme);
  FUZZ_CHECK(seen == "http" || seen == "https");
  FUZZ_CHECK(out.starts_with("http://") || out.starts_with("https://"));

  // Either "http://" was put in front of a bare host, or only the scheme was
  // lowered.
  const bool prefixed = out == "http://" + std::string(address);
  const std::size_t colon = address.find(':');
  const bool schemeLowered = colon != std::string_view::npos &&
                             out == lowered(address.substr(0, colon)) + std::string(address.substr(colon));
  FUZZ_CHECK(prefixed || schemeLowered);

  const auto again = vantelo::platform::addressForDesktop(out);
  FUZZ_CHECK(again && *again == out);
  return 0;
}
