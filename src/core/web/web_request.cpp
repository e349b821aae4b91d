/*
 * Turns request options into settings on a request object, runs the exchange and reads back the
 * body, headers and status. prepareRequest sets limits, proxy, method, redirects, certificate
 * flags and header lines. bodyToSend picks the body and readResponse gathers the result.
 * WebRequest waits for the exchange and fills the caller's out-pointers. WebRequestAsync takes the
 * same steps with default options and reads the response in its completion.
 */
#include "web/web_request.h"

#include <climits>
#include <memory>

#include "text/text_rules.h"
#include "web/header_rules.h"

namespace ondrel {
namespace {

// Used when timeoutSeconds is zero or below: 15 s for each of the four phases.
constexpr int defaultLimitMs = 15000;

// The per-phase limit for a timeoutSeconds value; -1 (keep the object's own) is handled before.
int limitMs(int timeoutSeconds) {
    if (timeoutSeconds <= 0) return defaultLimitMs;
    // Computed in double so the product cannot overflow int: 20 gives 20000 ms, while anything
    // above about 2147483 s is held at INT_MAX.
    double ms = double(timeoutSeconds) * 1000.0;
    return ms > double(INT_MAX) ? INT_MAX : int(ms);
}

bool hasCrlf(std::string_view text) { return findText(text, "\r\n") != notFound; }

void sendHeaderLine(RequestObject& object, std::string_view line) {
    Text name = headerName(line);
    if (!name.empty()) object.SetRequestHeader(name, headerValue(line));
}

// Every line of the header text becomes a request header. On the multi-line path the object's
// own keep-alive is left to it: a caller's "Connection: keep-alive" line is not passed on.
void sendHeaderText(RequestObject& object, std::string_view headers) {
    // Text without CR LF is sent whole as one line, so on this path a keep-alive line is not
    // skipped.
    if (!hasCrlf(headers)) {
        sendHeaderLine(object, headers);
        return;
    }
    for (const Text& line : splitText(headers, "\r\n")) {
        if (line.empty()) continue;
        if (headerName(line) == "Connection" && headerValue(line) == "keep-alive") continue;
        sendHeaderLine(object, line);
    }
}

// The cookie text as sent: any "Cookie:" prefix (in any letter case) taken out.
Text cookieTextToSend(const Text& cookies) {
    // An empty text is returned as is, so a given-but-empty cookies option still sets an empty
    // Cookie header.
    if (cookies.empty() || findText(cookies, "Cookie:", 1, true) == notFound) return cookies;
    return replaceText(cookies, "Cookie:", "");
}

// An index outside the method table means GET.
int methodIndex(int method) { return method >= 0 && method <= 7 ? method : 0; }

}  // namespace

Text methodText(int method) {
    static constexpr const char* methods[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
    return methods[methodIndex(method)];
}

namespace {

// Every step before the exchange, on an opened object; returns the cookie text sent.
Text prepareRequest(RequestObject& object, const Text& url, int method, const WebRequestOptions& options) {
    // Limits and proxy are set before Open, and the redirect and certificate options after it; -1
    // leaves the object's own limits in place.
    if (options.timeoutSeconds != -1) {
        int ms = limitMs(options.timeoutSeconds);
        object.SetTimeouts(ms, ms, ms, ms);
    }
    if (!options.proxy.empty()) object.SetProxy(proxySettingNamed, options.proxy);
    object.Open(methodText(method), url, false);
    if (options.noRedirect) object.Option(optionEnableRedirects, 0);
    object.Option(optionSslErrorIgnoreFlags, ignoreUnknownAuthority | ignoreWrongUsage | ignoreNameMismatch | ignoreDateInvalid);

    Text headers = options.headers;
    if (options.completeHeaders) headers = completeDefaultHeaders(headers, url, method, HeaderForm::general);
    if (options.normaliseNames) headers = normaliseHeaderNames(headers);

    // The Basic header is added only when a proxy, a proxy user and mode 1 are all given; the
    // password may be empty.
    if (!options.proxy.empty() && !options.proxyUser.empty() && options.proxyAuthMode == 1) {
        object.SetRequestHeader("Proxy-Authorization",
                                "Basic " + base64Encode(options.proxyUser + ":" + options.proxyPassword));
    }
    Text sentCookies;
    if (options.cookies) {
        sentCookies = cookieTextToSend(*options.cookies);
        object.SetRequestHeader("Cookie", sentCookies);
    }
    sendHeaderText(object, headers);
    return sentCookies;
}

// The body given as bytes goes as bytes, otherwise the text body.
std::pair<std::string_view, BodyForm> bodyToSend(const WebRequestOptions& options) {
    if (!options.bodyBytes.empty()) return {options.bodyBytes, BodyForm::bytes};
    return {options.body, BodyForm::text};
}

WebResponse readResponse(RequestObject& object) {
    WebResponse response;
    response.body = object.ResponseBody();
    response.headers = object.GetAllResponseHeaders();
    response.status = object.Status();
    object.StatusText();
    // Any status above zero counts as a response, even an error status; only at 0 is the object's
    // failure reason taken.
    response.failure = response.status > 0 ? TransferFailure::none : object.failure();
    return response;
}

}  // namespace

Bytes WebRequest(const Text& url, const WebRequestOptions& options) {
    const int method = methodIndex(options.method);

    std::unique_ptr<RequestObject> created;
    RequestObject* object = options.requestObject;
    if (!object) {
        created = createRequestObject();
        // The out-pointers are left untouched when no object can be made.
        if (!created) return Bytes();
        object = created.get();
    }

    const Text sentCookies = prepareRequest(*object, url, method, options);
    const auto [body, form] = bodyToSend(options);
    object->Send(body, form);
    WebResponse response = readResponse(*object);

    if (options.headersOut) *options.headersOut = response.headers;
    if (options.statusOut) *options.statusOut = response.status;
    if (options.cookiesOut) {
        Text received = collectSetCookies(response.headers);
        // Merging needs both the flag and a cookies option, and it starts from the text actually
        // sent, with its prefix removed.
        if (options.autoMergeCookies && options.cookies) received = mergeCookies(sentCookies, received);
        *options.cookiesOut = std::move(received);
    }
    return std::move(response.body);
}

void WebRequestAsync(const Text& url, const Cancellation* cancel, std::function<void(WebResponse)> done) {
    // The completion lambda also holds this pointer, so the object lives until `done` has read it.
    std::shared_ptr<RequestObject> object = createRequestObject();
    if (!object) {
        // `done` is still called once, through the loop, with a default response: no body, status
        // 0, failure other.
        failTransferLater(TransferFailure::other, [done = std::move(done)](TransferResult) { done({}); });
        return;
    }
    const WebRequestOptions options;
    prepareRequest(*object, url, methodIndex(options.method), options);
    const auto [body, form] = bodyToSend(options);
    // The flag the completion receives is ignored; readResponse derives status and failure from
    // the object itself.
    object->SendAsync(body, form, cancel, [object, done = std::move(done)](bool) { done(readResponse(*object)); });
}

}  // namespace ondrel
