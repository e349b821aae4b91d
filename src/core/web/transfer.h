#pragma once
// One HTTP/1.1 exchange over libcurl, shared by the request object and the internet session.
// Every exchange of the program is carried by one transfer loop (transfer_loop.h): one thread,
// one connection cache, one DNS cache, shared TLS sessions. Cookies are never kept; bodies are
// asked for compressed and handed on decoded.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace ondrel {

class Cancellation;

// Larger bodies are refused: a hostile site must not exhaust memory. Decoded bytes count.
inline constexpr size_t maxResponseBytes = 32u << 20;

struct TransferSettings {
    Text url;
    Text method = "GET";
    std::optional<Bytes> body;      // sent with the request when present (whatever the method)
    std::vector<Text> headerLines;  // complete lines, "Name: value"
    Text proxy;                     // empty: connect directly
    Text userAgent;                 // empty: none unless a header line gives one
    long connectTimeoutMs = 15000;  // name resolution, connection and TLS handshake
    long stallTimeoutMs = 30000;    // sending or receiving without progress for this long
    bool followRedirects = true;
    Text redirectProtocols = "http,https";  // the schemes a redirect may lead to
    bool verifyPeer = true;         // certificate chain and dates
    bool verifyHost = true;         // certificate names the host
};

// Why an exchange gave no response, as far as this side can tell.
enum class TransferFailure {
    none,            // a response arrived
    cancelled,       // the caller stopped it
    badAddress,      // no http or https address: nothing was sent
    nameNotFound,    // the host name (or the proxy's) does not resolve
    refused,         // the host turned the connection away
    unreachable,     // no way to the host
    timedOut,        // no connection within the limit, or no progress for the limit
    tls,             // the secure handshake failed
    connectionLost,  // the connection broke or closed before the response was whole
    tooLarge,        // the response is larger than this side accepts
    badResponse,     // what came back is no HTTP response (or redirects without end)
    other,
};

struct TransferResult {
    bool completed = false;  // a whole response arrived
    TransferFailure failure = TransferFailure::other;  // none when completed
    int status = 0;
    Text statusLine;         // e.g. "HTTP/1.1 200 OK"
    Text headerBlock;        // final response: status line first, CR LF lines, empty line last
    Bytes body;
};

using TransferDone = std::function<void(TransferResult)>;

// Hands the exchange to the transfer loop and returns at once. `done` is called exactly once,
// on the loop's thread, never before this returns, with a failed result when the exchange
// fails, stalls or `cancel` is set (it is then removed from the loop promptly). It must return
// quickly and must not wait for another exchange. `cancel` may be null; otherwise it must
// outlive the call of `done`.
void submitTransfer(TransferSettings settings, const Cancellation* cancel, TransferDone done);

// Hands `done` a result failed for `failure` in the same way: for a request that fails before
// it could be sent, so that its caller sees every outcome arrive alike.
void failTransferLater(TransferFailure failure, TransferDone done);

// The same exchange, waited for on the calling thread; the innermost cancellation scope open
// on it (cancellation.h) can abort it.
TransferResult runTransfer(const TransferSettings& settings);

// A result that says only why no response came.
TransferResult failedTransfer(TransferFailure failure);

// The header line for a name and a value as the transfer sends it; a value may be empty.
Text headerLine(std::string_view name, std::string_view value);

// True for a text that contains a CR or LF byte: such a text must never become part of a
// header, where it would start a header line of its own.
bool hasLineBreak(std::string_view text);

}  // namespace ondrel
