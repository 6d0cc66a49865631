#include "update/response_header_watch.h"

namespace vantelo::update {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool ResponseHeaderWatch::onLine(std::string_view line) {
  bytesSeen_ += line.size();
  if (bytesSeen_ > maxHeaderBytes_) return false;

  // A status line opens a new response; what an earlier one announced
  // (a redirect's length, say) says nothing about the body to come.
  if (line.starts_with("HTTP/")) {
    contentLength_.reset();
    return true;
  }
  constexpr std::string_view kName = "content-length:";
  if (contentLength_ || !startsWithNoCase(line, kName)) return true;
  std::string_view value = line.substr(kName.size());
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  contentLength_ = std::string(value);
  return true;
}

}  // namespace vantelo::update
