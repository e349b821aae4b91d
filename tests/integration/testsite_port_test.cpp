// The test site refuses a port another program listens on, instead of sharing its connections.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "test_site.h"

using ondrel::testsite::TestSite;

TEST(TestSitePort, APortInUseIsRefusedAndFreedAgainAfterTheSiteStops) {
    auto first = std::make_unique<TestSite>();
    ASSERT_TRUE(first->start());
    const int port = first->port();

    TestSite second({.https = false, .port = port});
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.startFailure().empty());
    TestSite secure({.https = true, .port = port});
    EXPECT_FALSE(secure.start());

    first.reset();
    TestSite again({.https = false, .port = port});
    EXPECT_TRUE(again.start()) << again.startFailure();
}

TEST(TestSitePort, TheProgramSaysSoAndExitsWithFailure) {
    TestSite running;
    ASSERT_TRUE(running.start());
    const std::string port = std::to_string(running.port());
    // The time limit only matters when the port is wrongly shared: the site would then serve on.
    const std::string command = "timeout 10 '" ONDREL_TESTSITE_PATH "' --demo --port " + port + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + port), std::string::npos) << output;
    EXPECT_NE(output.find("another site"), std::string::npos) << output;
}
