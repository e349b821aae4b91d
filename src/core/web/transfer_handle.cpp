#include "web/transfer_handle.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace ondrel {
namespace {

// Bytes that must move before the time without progress starts again. A server that trickles a
// byte a second would otherwise hold its request for as long as it likes; any real download
// moves this much far faster than the shortest limit.
constexpr size_t progressBytes = 512;

bool hasHeaderNamed(const std::vector<Text>& lines, std::string_view name) {
    for (const Text& line : lines) {
        if (line.size() > name.size() && (line[name.size()] == ':' || line[name.size()] == ';') &&
            curl_strnequal(line.data(), name.data(), name.size())) {
            return true;
        }
    }
    return false;
}

// The caller's lines, and blanks for the headers curl would add on its own to a request with a
// body: the body goes out as given, without a content type nobody asked for and without
// waiting for a 100 Continue.
curl_slist* headerList(const TransferSettings& settings) {
    curl_slist* list = nullptr;
    for (const Text& line : settings.headerLines) list = curl_slist_append(list, line.c_str());
    if (settings.body) {
        if (!hasHeaderNamed(settings.headerLines, "Content-Type")) list = curl_slist_append(list, "Content-Type:");
        if (!hasHeaderNamed(settings.headerLines, "Expect")) list = curl_slist_append(list, "Expect:");
    }
    return list;
}

// The body's expected size: what the server announced, within the response limit. A compressed
// body decodes to more, and then grows geometrically from there.
size_t expectedBodySize(CURL* easy) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0) return 0;
    return size_t(std::min<curl_off_t>(length, curl_off_t(maxResponseBytes)));
}

}  // namespace

// libcurl's callbacks, each handed the handle as its context.
struct TransferCallbacks {
    static size_t onBody(char* data, size_t size, size_t count, void* context) {
        auto& x = *static_cast<TransferHandle*>(context);
        const size_t length = size * count;
        if (x.body_.size() + length > maxResponseBytes) return 0;  // aborts the transfer
        if (x.body_.empty()) x.body_.reserve(expectedBodySize(x.easy_));
        x.body_.append(data, length);
        x.moved(length);
        return length;
    }

    // Collects the header block of the final response: a status line starts a new block, so the
    // blocks of redirects and interim responses are dropped. Lines end in CR LF whatever the
    // server used.
    static size_t onHeader(char* data, size_t size, size_t count, void* context) {
        auto& x = *static_cast<TransferHandle*>(context);
        const size_t length = size * count;
        x.headerBytes_ += length;
        if (x.headerBytes_ > maxResponseBytes) return 0;
        std::string_view line(data, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.substr(0, 5) == "HTTP/") x.headerBlock_.clear();
        x.headerBlock_.append(line).append("\r\n");
        x.moved(length);
        return length;
    }

    static size_t onUpload(char* buffer, size_t size, size_t count, void* context) {
        auto& x = *static_cast<TransferHandle*>(context);
        const Bytes& upload = *x.settings_.body;
        const size_t length = std::min(size * count, upload.size() - x.uploaded_);
        upload.copy(buffer, length, x.uploaded_);
        x.uploaded_ += length;
        x.moved(length);
        return length;
    }

    // A redirect that keeps the method (307, 308) sends the body again from its start.
    static int onSeek(void* context, curl_off_t offset, int origin) {
        auto& x = *static_cast<TransferHandle*>(context);
        if (origin != SEEK_SET || offset < 0 || size_t(offset) > x.settings_.body->size()) return CURL_SEEKFUNC_FAIL;
        x.uploaded_ = size_t(offset);
        return CURL_SEEKFUNC_OK;
    }

    // Called once a connection is ready and the request is about to go out: the time without
    // progress counts from here.
    static int onConnected(void* context, char*, char*, int, int) {
        auto& x = *static_cast<TransferHandle*>(context);
        x.connected_ = true;
        x.progressed();
        return CURL_PREREQFUNC_OK;
    }
};

TransferHandle::TransferHandle(const TransferSettings& settings, CURLSH* share)
    : settings_(settings), easy_(curl_easy_init()) {
    if (!easy_) return;
    headers_ = headerList(settings_);
    configure();
    curl_easy_setopt(easy_, CURLOPT_SHARE, share);
}

TransferHandle::~TransferHandle() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

void TransferHandle::progressed() {
    lastProgress_ = Clock::now();
    movedSinceProgress_ = 0;
}

void TransferHandle::moved(size_t bytes) {
    movedSinceProgress_ += bytes;
    if (movedSinceProgress_ >= progressBytes) progressed();
}

TransferHandle::Clock::time_point TransferHandle::stallDeadline() const {
    return lastProgress_ + std::chrono::milliseconds(std::max(1L, settings_.stallTimeoutMs));
}

bool TransferHandle::stalled(Clock::time_point now) const { return connected_ && now > stallDeadline(); }

void TransferHandle::setMethodAndBody() {
    const Text& method = settings_.method;
    if (method == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
        return;
    }
    if (settings_.body) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(settings_.body->size()));
        curl_easy_setopt(easy_, CURLOPT_READFUNCTION, TransferCallbacks::onUpload);
        curl_easy_setopt(easy_, CURLOPT_READDATA, this);
        curl_easy_setopt(easy_, CURLOPT_SEEKFUNCTION, TransferCallbacks::onSeek);
        curl_easy_setopt(easy_, CURLOPT_SEEKDATA, this);
    } else if (method == "POST") {
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
    }
    // A plain POST keeps curl's own redirect rules (a 302 turns it into a GET); any other method
    // is named as it stands.
    if (method != "POST" && (method != "GET" || settings_.body)) {
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
}

void TransferHandle::configure() {
    curl_easy_setopt(easy_, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, settings_.redirectProtocols.c_str());
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, settings_.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Every encoding this libcurl decodes is asked for, and the body handed on decoded: pages
    // shrink several times over on the wire. A caller that names its own encodings gets the
    // body exactly as it came.
    if (!hasHeaderNamed(settings_.headerLines, "Accept-Encoding")) curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    // An empty proxy also keeps curl from taking one from the environment.
    curl_easy_setopt(easy_, CURLOPT_PROXY, settings_.proxy.c_str());
    if (!settings_.userAgent.empty()) curl_easy_setopt(easy_, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, settings_.connectTimeoutMs));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, settings_.verifyPeer ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, settings_.verifyHost ? 2L : 0L);
    // The usual OpenSSL override of the trusted certificates, for private sites (and the tests).
    if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities) {
        curl_easy_setopt(easy_, CURLOPT_CAINFO, authorities);
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, TransferCallbacks::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, TransferCallbacks::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, TransferCallbacks::onConnected);
    curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
    setMethodAndBody();
}

TransferFailure failureOf(CURLcode code, long osError) {
    switch (code) {
        case CURLE_OK: return TransferFailure::none;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: return TransferFailure::badAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return TransferFailure::nameNotFound;
        case CURLE_COULDNT_CONNECT:
            return osError == ECONNREFUSED ? TransferFailure::refused : TransferFailure::unreachable;
        case CURLE_OPERATION_TIMEDOUT: return TransferFailure::timedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_USE_SSL_FAILED: return TransferFailure::tls;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return TransferFailure::connectionLost;
        // The body and header callbacks refuse more than maxResponseBytes this way.
        case CURLE_WRITE_ERROR: return TransferFailure::tooLarge;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_HTTP2:
        case CURLE_HTTP3: return TransferFailure::badResponse;
        default: return TransferFailure::other;
    }
}

TransferResult TransferHandle::result(CURLcode code) {
    TransferResult result;
    long status = 0;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        long osError = 0;
        if (easy_) curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osError);
        result.failure = failureOf(code, osError);
        return result;
    }
    if (status <= 0) return result;
    result.completed = true;
    result.failure = TransferFailure::none;
    result.status = int(status);
    result.headerBlock = std::move(headerBlock_);
    result.statusLine = result.headerBlock.substr(0, result.headerBlock.find("\r\n"));
    result.body = std::move(body_);
    return result;
}

}  // namespace ondrel
