#pragma once
// One exchange as the transfer loop carries it: its libcurl easy handle, configured from the
// settings, and the state its callbacks fill in. Used on the loop's thread only.
#include <chrono>

#include <curl/curl.h>

#include "web/transfer.h"

namespace ondrel {

// Why an exchange ended with `code` (not CURLE_OK); `osError` is the system's error number
// libcurl kept for it.
TransferFailure failureOf(CURLcode code, long osError);

class TransferHandle {
public:
    using Clock = std::chrono::steady_clock;

    // `settings` must outlive the handle; `share` carries the TLS sessions. valid() is false
    // when libcurl could not make a handle.
    TransferHandle(const TransferSettings& settings, CURLSH* share);
    ~TransferHandle();
    TransferHandle(const TransferHandle&) = delete;
    TransferHandle& operator=(const TransferHandle&) = delete;

    bool valid() const { return easy_ != nullptr; }
    CURL* easy() const { return easy_; }

    // True once the request is going out and has moved nothing for the stall limit; the time
    // to connect is libcurl's own limit.
    bool stalled(Clock::time_point now) const;
    // When stalled() turns true if nothing moves before.
    Clock::time_point stallDeadline() const;
    bool connected() const { return connected_; }

    // The response, moved out: a failed one unless `code` says the exchange completed.
    TransferResult result(CURLcode code);

private:
    friend struct TransferCallbacks;
    void configure();
    void setMethodAndBody();
    void progressed();
    void moved(size_t bytes);

    const TransferSettings& settings_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    size_t uploaded_ = 0;
    Bytes body_;
    Text headerBlock_;
    size_t headerBytes_ = 0;  // over every response of the exchange, redirects included
    bool connected_ = false;
    Clock::time_point lastProgress_ = Clock::now();
    size_t movedSinceProgress_ = 0;
};

}  // namespace ondrel
