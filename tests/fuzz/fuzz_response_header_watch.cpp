// Header lines as libcurl hands them over (each up to and including its LF),
// checked against what the watch promises: the first Content-Length of the
// latest response, trimmed, and refusal once the header bytes pass the limit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "update/chunk_size.h"
#include "update/response_header_watch.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Compares the 15-character prefix "content-length:" case-insensitively, folding only ASCII A to
// Z; a line shorter than the prefix never matches, so "Content-Length" without its colon is not
// taken.
bool namesContentLength(std::string_view line) {
  constexpr std::string_view kName = "content-length:";
  if (line.size() < kName.size()) return false;
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const char c = line[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    if (lower != kName[i]) return false;
  }
  return true;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Each piece keeps its trailing LF, and a final piece without one is kept as it is, so the pieces
// join back into the input byte for byte; an empty input gives no lines.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    result.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return result;
}

// Works out independently what the watch should report, one line at a time, and compares it with
// the watch after every line.
void follow(const std::vector<std::string_view>& headerLines, std::size_t limit) {
  vantelo::update::ResponseHeaderWatch watch(limit);
  std::optional<std::string> expected;
  std::size_t seen = 0;
  for (std::string_view line : headerLines) {
    seen += line.size();
    const bool accepted = watch.onLine(line);
    // The byte count includes the line just offered, so the line that crosses the limit is refused
    // as well: with limit 64, lines of 40 and 30 bytes give accepted, then refused (70 > 64).
    FUZZ_CHECK(accepted == (seen <= limit));
    if (accepted) {
      if (line.starts_with("HTTP/")) {
        expected.reset();
      } else if (!expected && namesContentLength(line)) {
        // 15 is the length of "content-length:", so "Content-Length:  42\r\n" is expected as "42".
        expected = trimmed(line.substr(15));
      }
    }
    FUZZ_CHECK(watch.contentLength() == expected);
    if (const auto& value = watch.contentLength(); value && !value->empty()) {
      FUZZ_CHECK(!isBlank(value->front()) && !isBlank(value->back()));
    }
    // The watch's value may be absent or not a number at all; whatever it is, the chunk size must
    // stay from 2 to kMaxChunkSize.
    const std::size_t chunk = vantelo::update::chunkSizeFor(watch.contentLength());
    FUZZ_CHECK(chunk >= 2 && chunk <= vantelo::update::kMaxChunkSize);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto headerLines = lines(std::string_view(reinterpret_cast<const char*>(data), size));
  // Here no line can be refused, so this pass checks the parsing alone.
  follow(headerLines, SIZE_MAX);
  follow(headerLines, 64);  // small enough that the fuzzer's inputs cross it
  return 0;
}
