#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantelo::update {

// Follows the header lines of the responses of one fetch (redirect hops,
// interim 1xx answers and proxy replies included) and keeps what the fetch
// needs of the last one: its first Content-Length value. Also counts header
// bytes so that a peer sending headers without end is cut off.
class ResponseHeaderWatch {
 public:
  explicit ResponseHeaderWatch(std::size_t maxHeaderBytes) : maxHeaderBytes_(maxHeaderBytes) {}

  // One header line as received, CR LF included. Returns false once the
  // headers of this fetch have grown past the limit.
  bool onLine(std::string_view line);

  // The Content-Length value of the latest response, white space around it
  // removed; nullopt when that response has none.
  const std::optional<std::string>& contentLength() const { return contentLength_; }

 private:
  std::size_t maxHeaderBytes_;
  std::size_t bytesSeen_ = 0;
  std::optional<std::string> contentLength_;
};

}  // namespace vantelo::update
