#include "update/request_address.h"

namespace vantelo::update {

namespace {

struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};

// One part of a parsed address; nullopt when the address has none.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  if (curl_url_get(url, which, &raw, 0) != CURLUE_OK) return std::nullopt;
  const std::unique_ptr<char, CurlStringDeleter> text(raw);
  return std::string(text.get());
}

}  // namespace

RequestUrl requestUrl(const std::string& address) {
  RequestUrl url(curl_url());
  if (!url) return nullptr;
  // No CURLU_URLENCODE: escapes already in the address stay as they are,
  // never encoded twice. libcurl still escapes, once, bytes outside ASCII
  // when it writes the request line, which may not carry them raw.
  if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return nullptr;
  const std::optional<std::string> scheme = part(url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return nullptr;
  // libcurl never sends a fragment; dropping it here keeps it out of
  // redirect handling as well.
  curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
  // libcurl normalises a numeric host only when it reads it unescaped
  // ("http:/%35" gives host "5", its own writing read again "0.0.0.5"). The
  // host is taken from that second reading, so the address asked for and
  // the one redirects and logs show agree; the rest stays as first read
  // (the writing drops an empty query that the request line keeps).
  const std::optional<std::string> written = part(url.get(), CURLUPART_URL);
  const RequestUrl reread(curl_url());
  if (!written || !reread || curl_url_set(reread.get(), CURLUPART_URL, written->c_str(), 0) != CURLUE_OK)
    return nullptr;
  const std::optional<std::string> host = part(reread.get(), CURLUPART_HOST);
  if (!host || curl_url_set(url.get(), CURLUPART_HOST, host->c_str(), 0) != CURLUE_OK) return nullptr;
  return url;
}

std::optional<RequestAddress> requestAddress(const std::string& address) {
  const RequestUrl url = requestUrl(address);
  if (!url) return std::nullopt;
  RequestAddress result;
  result.scheme = part(url.get(), CURLUPART_SCHEME).value_or("");
  result.host = part(url.get(), CURLUPART_HOST).value_or("");
  result.port = part(url.get(), CURLUPART_PORT).value_or("");
  result.path = part(url.get(), CURLUPART_PATH).value_or("");
  result.query = part(url.get(), CURLUPART_QUERY);
  result.url = part(url.get(), CURLUPART_URL).value_or("");
  return result;
}

}  // namespace vantelo::update
