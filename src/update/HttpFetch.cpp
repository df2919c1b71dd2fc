/*
 * Performs a blocking libcurl GET: curl passes the body to writeBody, which hands it to the
 * caller's sink, and calls progress, which polls for cancellation. Both reach the caller through a
 * Transfer on the stack of get, which also records why writeBody stopped. Once curl returns, get
 * turns that record and curl's code into a byte count or an exception.
 */
#include "update/HttpFetch.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>

namespace velmora::update {
namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// Fetches may start on several threads; call_once makes the others wait until curl's global state
// is ready.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks share with the caller during one transfer.
struct Transfer {
    // Borrowed from the arguments of get, which outlive the transfer because get blocks until it
    // ends.
    const std::function<void(std::string_view)>* sink = nullptr;
    const base::CancellationToken* cancellation = nullptr;
    std::uint64_t maximumBytes = 0;
    std::uint64_t received = 0;
    bool tooLarge = false;
    std::exception_ptr sinkError = nullptr;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t length = size * count;
    // received never exceeds maximumBytes, so the subtraction cannot wrap. With a limit of 100 and
    // 90 received, a piece of 10 passes and one of 11 is refused whole, before the sink sees it.
    if (length > transfer.maximumBytes - transfer.received) {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    try {
        (*transfer.sink)(std::string_view(data, length));
    } catch (...) {
        // An exception must not unwind through curl's C code, so it is stored here and rethrown by
        // get.
        transfer.sinkError = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.received += length;
    return length;
}

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(context);
    // A nonzero answer makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return transfer.cancellation->isCancelled() ? 1 : 0;
}

// curl_easy_setopt is variadic and converts nothing, so callers must pass the exact type an option
// expects, such as 1L and not 1.
template <typename Value> void setOption(CURL* handle, CURLoption option, Value value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK) {
        throw HttpFetchError("the download could not be set up");
    }
}

} // namespace

std::uint64_t HttpFetch::get(const Url& url, std::uint64_t maximumBytes,
                             const std::function<void(std::string_view)>& sink,
                             const base::CancellationToken& cancellation,
                             const std::string& userAgent) {
    if (!url.isSecure()) {
        throw HttpFetchError("refused to fetch " + url.text() + " over a plain connection");
    }
    initialiseCurlOnce();
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        throw HttpFetchError("the download could not be set up");
    }
    Transfer transfer{&sink, &cancellation, maximumBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* const easy = handle.get();
    setOption(easy, CURLOPT_URL, url.text().c_str());
    setOption(easy, CURLOPT_PROTOCOLS_STR, url.scheme().c_str());
    setOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    setOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
    setOption(easy, CURLOPT_MAXREDIRS, 5L);
    // Without this an error page would reach the sink as if it were the body.
    setOption(easy, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    setOption(easy, CURLOPT_NOSIGNAL, 1L);
    setOption(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    setOption(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setOption(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    // Refuses a body whose announced size is too large before it is read; writeBody counts the
    // bytes for servers that announce none.
    setOption(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumBytes));
    setOption(easy, CURLOPT_USERAGENT, userAgent.c_str());
    setOption(easy, CURLOPT_ERRORBUFFER, errorText);
    setOption(easy, CURLOPT_WRITEFUNCTION, &writeBody);
    setOption(easy, CURLOPT_WRITEDATA, &transfer);
    setOption(easy, CURLOPT_XFERINFOFUNCTION, &progress);
    setOption(easy, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the progress function only when this is off, so cancellation depends on it.
    setOption(easy, CURLOPT_NOPROGRESS, 0L);
    if (url.isLoopback()) {
        setOption(easy, CURLOPT_NOPROXY, "*"); // this machine is never reached through a proxy
    }

    const CURLcode code = curl_easy_perform(easy);
    // Comes first because curl itself reports only a general write error, which would hide the
    // sink's own exception.
    if (transfer.sinkError) {
        std::rethrow_exception(transfer.sinkError);
    }
    if (code == CURLE_OK) {
        return transfer.received;
    }
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw HttpFetchError("the server sent more than the expected " +
                             std::to_string(maximumBytes) + " bytes");
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        throw HttpFetchError("cancelled");
    }
    if (code == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        throw HttpFetchError("the server answered HTTP " + std::to_string(status));
    }
    // curl does not fill the buffer for every failure, hence the general text for the code.
    throw HttpFetchError(errorText[0] != '\0' ? std::string(errorText)
                                              : std::string(curl_easy_strerror(code)));
}

} // namespace velmora::update
