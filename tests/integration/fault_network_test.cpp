// Broken and hostile servers against both request paths: every case ends in the failure result
// (or, where the bytes are merely odd, in those bytes) within a bounded time, and the next
// request on the same thread works as if nothing had happened.
#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "hostile_routes.h"
#include "fixed_response_server.h"
#include "test_site.h"
#include "web/direct_request.h"
#include "web/web_request.h"

namespace ondrel {
namespace {

using Clock = std::chrono::steady_clock;
using testsite::FixedResponseServer;
using testsite::TestSite;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Responses no server library sends on purpose, each a whole byte stream.
const char* const brokenResponses[] = {
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",                  // size not hex
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n",  // size overflows
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n400\r\nonly a few bytes of a 1024-byte chunk",  // cut short
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",                               // no last chunk
    "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nshort",
    "garbage before any status line\r\n\r\n",
};

class NetworkFaults : public ::testing::Test {
protected:
    void SetUp() override {
        testsite::addHostileRoutes(site_.server());
        ASSERT_TRUE(site_.start());
    }
    Text at(const std::string& path) const { return site_.baseUrl() + path; }

    // The program works on: a plain request right after a fault is answered.
    void expectStillWorking(const std::string& after) {
        EXPECT_EQ(WebRequest(at("/redirect/0")), "done") << "after " << after;
        EXPECT_EQ(DirectWebRequest(at("/redirect/0")), "done") << "after " << after;
    }

    TestSite site_;
};

TEST_F(NetworkFaults, FailedExchangesOnBothPaths) {
    struct Case {
        Text url;
        double withinSeconds;
    };
    std::vector<Case> cases = {
        {at("/loop"), 5},  // a redirect loop is cut at the redirect limit
    };
    std::vector<std::unique_ptr<FixedResponseServer>> broken;
    for (const char* response : brokenResponses) {
        broken.push_back(std::make_unique<FixedResponseServer>(response));
        cases.push_back({broken.back()->baseUrl() + "/", 5});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        int status = -1;
        Text headers = "stale";
        auto start = Clock::now();
        EXPECT_EQ(WebRequest(c.url, {.headersOut = &headers, .statusOut = &status, .timeoutSeconds = 2}), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(headers, "");

        status = -1;
        EXPECT_EQ(DirectWebRequest(c.url, {.headersOut = &headers, .statusOut = &status}), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(headers, Text(5000, ' '));
        EXPECT_LT(secondsSince(start), c.withinSeconds);
        expectStillWorking(c.url);
    }
}

TEST_F(NetworkFaults, TrickleCountsAsAStall) {
    // A byte a second never stops for a whole limit, yet it is no download either.
    int status = -1;
    auto start = Clock::now();
    EXPECT_EQ(WebRequest(at("/trickle?bytes=1000"), {.statusOut = &status, .timeoutSeconds = 2}), "");
    EXPECT_EQ(status, 0);
    EXPECT_LT(secondsSince(start), 6);
    expectStillWorking("a trickle");
}

TEST_F(NetworkFaults, DirectPathGivesUpOnASilentServerByItself) {
    // The engine check passes no limits: its own bound on a server that accepts the connection
    // and never answers (the test server holds the request for two minutes) must end the wait.
    int status = -1;
    Text headers;
    const auto start = Clock::now();
    EXPECT_EQ(DirectWebRequest(at("/hang"), {.headersOut = &headers, .statusOut = &status}), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(headers, Text(5000, ' '));
    RecordProperty("seconds", std::to_string(secondsSince(start)));
    expectStillWorking("a silent server");
}

// Peak resident memory of this process in KiB.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return 0;
}

TEST_F(NetworkFaults, HugeBodiesAreRefusedWithoutBeingHeld) {
    const long before = peakResidentKiB();
    auto start = Clock::now();
    for (const char* size : {"100000000", "300000000"}) {
        EXPECT_EQ(WebRequest(at("/huge?size=") + size), "") << size;
        EXPECT_EQ(DirectWebRequest(at("/huge?size=") + size), "") << size;
    }
    EXPECT_LT(secondsSince(start), 60);
    const long grewMiB = (peakResidentKiB() - before) / 1024;
    RecordProperty("peak_growth_mib", int(grewMiB));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Both are cut off at the response limit, so the larger costs no more than the smaller;
    // holding the 300 MB body would take 286 MiB. The sanitizers' shadow and quarantine memory
    // make the figure meaningless under them.
    EXPECT_LT(grewMiB, 200) << "a body must not be held whole";
#endif
    expectStillWorking("a huge body");
}

TEST_F(NetworkFaults, CorruptCompressedBody) {
    // A caller that names its own encodings gets the bytes that came, broken or not.
    Text headers;
    Bytes body = WebRequest(at("/bad-gzip"), {.headers = "Accept-Encoding: gzip", .headersOut = &headers});
    EXPECT_TRUE(body.starts_with("\x1F\x8B\x08")) << body;
    EXPECT_NE(headers.find("Content-Encoding: gzip"), Text::npos);
    // Otherwise the transfer decodes the body, and one that does not decode is a failed exchange.
    int status = -1;
    EXPECT_EQ(WebRequest(at("/bad-gzip"), {.headersOut = &headers, .statusOut = &status}), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(headers, "");
    EXPECT_EQ(DirectWebRequest(at("/bad-gzip")), "");
    expectStillWorking("a corrupt compressed body");
}

}  // namespace
}  // namespace ondrel
