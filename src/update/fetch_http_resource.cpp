#include "update/fetch_http_resource.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "update/chunk_size.h"
#include "update/fetch_limits.h"
#include "update/http_session.h"
#include "update/request_address.h"
#include "update/response_header_watch.h"

namespace vantelo::update {

namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr char kAllowedProtocols[] = "http,https";

// How the read size maps onto libcurl. The receive buffer has to be fixed
// before the transfer starts (libcurl refuses or mishandles a change while
// one runs), but the Content-Length rule can only be applied once the
// headers are in. So the buffer is made as large as the largest chunk the
// rule can give, 102,400 bytes, which lies inside libcurl's accepted range
// of 1,024 bytes to CURL_MAX_READ_SIZE; the clamp only guards a libcurl
// with other bounds. A body no longer than its chunk is then never split by
// the buffer. libcurl hands body bytes on in pieces of at most
// CURL_MAX_WRITE_SIZE (16 KiB), so a body of up to 16 KiB — the version
// file is a few bytes — arrives in one read. The chunk size chosen from the
// headers sizes the body buffer up front, as the first read's buffer.
constexpr long kReceiveBufferSize =
    std::clamp<long>(static_cast<long>(kMaxChunkSize), 1024L, static_cast<long>(CURL_MAX_READ_SIZE));

struct Transfer {
  explicit Transfer(const FetchLimits& l) : limits(l), headers(l.maxHeaderBytes) {}
  const FetchLimits& limits;
  ResponseHeaderWatch headers;
  ByteBlock body;
  int bodyReads = 0;
  bool bodyLimitReached = false;
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  try {
    return transfer->headers.onLine(std::string_view(data, length)) ? length : 0;
  } catch (...) {
    return 0;  // ends the transfer; what arrived stays
  }
}

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  try {
    ByteBlock& body = transfer->body;
    if (transfer->bodyReads++ == 0) {
      const std::size_t chunk = chunkSizeFor(transfer->headers.contentLength());
      body.reserve(std::min(chunk, transfer->limits.maxBodyBytes));
    }
    const std::size_t room = transfer->limits.maxBodyBytes - body.size();
    const std::size_t taken = std::min(length, room);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    body.insert(body.end(), bytes, bytes + taken);
    transfer->bodyLimitReached = taken < length;
    return taken;  // short of length once the limit is reached: libcurl stops
  } catch (...) {
    return 0;  // out of memory: stop, keep what is already collected
  }
}

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Leaves the session's handle without pointers into this fetch's objects.
struct SessionReset {
  CURL* handle;
  ~SessionReset() { curl_easy_reset(handle); }
};

std::unique_ptr<curl_slist, HeaderListDeleter> requestHeaders() {
  std::unique_ptr<curl_slist, HeaderListDeleter> list;
  for (const char* header : {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"}) {
    curl_slist* grown = curl_slist_append(list.get(), header);
    if (!grown) return nullptr;
    list.release();
    list.reset(grown);
  }
  return list;
}

void configure(CURL* h, CURLU* url, curl_slist* headers, Transfer& transfer) {
  const FetchLimits& limits = transfer.limits;
  curl_easy_setopt(h, CURLOPT_CURLU, url);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  // Always from the origin server: the no-cache headers a reload sends.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  // No CURLOPT_ACCEPT_ENCODING: nothing compressed is asked for or unpacked.
  // No CURLOPT_PROXY: libcurl then takes http_proxy, https_proxy and
  // no_proxy from the environment, as the desktop's other programs do.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  // Connections live within one fetch; the session outlives them.
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeaderLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBodyBytes);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  // Certificate and host name checks stay at libcurl's defaults (on).
}

}  // namespace

FetchResult fetchHttpResource(const Text& address, const FetchLimits& limits, FetchReport* report) {
  Transfer transfer(limits);
  bool answered = false;
  try {
    if (!address || address->empty()) return {};
    const RequestUrl url = requestUrl(*address);
    if (!url) return {};
    const auto headers = requestHeaders();
    if (!headers) return {};
    CURL* h = httpSession();
    if (!h) return {};
    SessionReset reset{h};
    configure(h, url.get(), headers.get(), transfer);
    // Whatever the outcome, the body bytes delivered so far are the result:
    // an error status's page, a body cut off by the peer, a stall or a limit.
    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A body cut at the size limit was still an answer, just a long one.
    const bool whole = result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.bodyLimitReached);
    answered = whole && status >= 200 && status <= 299;
    if (report) {
      report->transferResult = static_cast<int>(result);
      report->status = status;
      report->chunkSize = chunkSizeFor(transfer.headers.contentLength());
      report->bodyReads = transfer.bodyReads;
    }
  } catch (...) {
    // Out of memory outside the callbacks: the bytes collected so far stand.
  }
  return {answered, std::move(transfer.body)};
}

FetchResult fetchHttpResource(const Text& address) { return fetchHttpResource(address, FetchLimits{}, nullptr); }

}  // namespace vantelo::update
