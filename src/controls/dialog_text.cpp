/*
 * Walks the UTF-8 text byte by byte and counts only lead bytes as characters, then cuts just
 * before the first character that would pass a limit.
 */
#include "controls/dialog_text.h"

namespace vantelo::controls {

std::string dialogTextForBox(std::string_view message) {
  std::size_t chars = 0;
  std::size_t lines = 1;
  for (std::size_t at = 0; at < message.size(); ++at) {
    const auto byte = static_cast<unsigned char>(message[at]);
    if ((byte & 0xc0) == 0x80) continue;  // inside a character
    if (chars == kMaxDialogChars || (message[at] == '\n' && lines == kMaxDialogLines)) {
      return std::string(message.substr(0, at)) + "…";
    }
    ++chars;
    if (message[at] == '\n') ++lines;
  }
  return std::string(message);
}

std::string promptDefaultForBox(std::string_view initial) {
  std::size_t chars = 0;
  for (std::size_t at = 0; at < initial.size(); ++at) {
    if ((static_cast<unsigned char>(initial[at]) & 0xc0) == 0x80) continue;
    if (chars == kMaxDialogChars) return std::string(initial.substr(0, at));
    ++chars;
  }
  return std::string(initial);
}

}  // namespace vantelo::controls
