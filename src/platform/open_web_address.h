#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vantelo::platform {

// What is handed to the desktop for an address, or nothing when it must not
// be handed over at all. http and https addresses pass with their bytes
// unchanged (only the scheme is lowered, because xdg-open matches handlers by
// the scheme's exact text); a bare host name, optionally with a port and a
// path ("tv.example.org", "127.0.0.1:8080"), gets "http://" in front, since
// the desktop would otherwise take it for a file name. Anything else (other
// schemes, text xdg-open could read as an option, control characters) is
// refused: the desktop would run whatever handler that scheme names.
std::optional<std::string> addressForDesktop(std::string_view address);

// Hands the address to the desktop's default handler (xdg-open) and returns at
// once; the outcome is not looked at and nothing is reported to the caller.
void openWebAddress(const std::string& address);

}  // namespace vantelo::platform
