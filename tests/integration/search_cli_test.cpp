// The engine commands of ondrel-cli, run as a user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "search_test_support.h"

namespace ondrel::searchtest {
namespace {

namespace fs = std::filesystem;

// The exit status of ondrel-cli, or -1 when the shell could not be started or the process did not
// exit normally; out holds stdout only.
struct CliRun {
    int status;
    std::string out;
};

// Runs a shell command line that ends in a call of ondrel-cli.
CliRun shell(const std::string& commandLine) {
    // Stderr goes to /dev/null so out holds stdout alone. A caller that wants stderr redirects it
    // inside the command line first, as the stderr test does with 2>&1 >/dev/null inside braces;
    // there the outer redirection applies only after stderr has already been pointed at the pipe.
    const std::string command = commandLine + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // An empty output with status -1 stands for a pipe that could not be opened.
    CliRun run{-1, {}};
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status: a command ended by a signal yields -1 rather than an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The arguments are joined unquoted, so the shell splits and unquotes them; conf() relies on this
// for its single quotes.
CliRun cli(const std::string& arguments) { return shell(std::string(ONDREL_CLI_PATH) + " " + arguments); }

// Each test gets its own configuration directory of four engine files; the expected output numbers
// them 1 to 4 in the order of their names.
class EngineCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started());
        // The process id and test name in the path keep concurrent runs and separate tests from
        // sharing one directory.
        conf_ = fs::temp_directory_path() / ("ondrel-cli-conf-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears anything left by an earlier run with the same process id and test
        // name.
        fs::remove_all(conf_);
        fs::create_directories(conf_);
        write("a-gbk.EG", MagnetSite::engineFile(MagnetFlavor::gbk, server_.baseUrl()));
        std::string lf = MagnetSite::engineFile(MagnetFlavor::utf8, server_.baseUrl());
        // Erases the CR of every CR LF, giving an LF-only file; the next search starts at the LF
        // now at `at`, so each pair is handled once.
        for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
        write("b-unix.eg", lf);
        write("c-utf8.EG", MagnetSite::engineFile(MagnetFlavor::utf8, server_.baseUrl()));
        std::string shortFile = MagnetSite::engineFile(MagnetFlavor::gbk, server_.baseUrl());
        // Dropping the last two bytes removes the final CR LF after the empty last line.
        shortFile.resize(shortFile.size() - 2);  // line 22 is empty: without its CR LF there are 21 lines
        write("d-short.EG", shortFile);
    }
    void TearDown() override { fs::remove_all(conf_); }
    // Binary mode writes the CR LF line ends exactly as given.
    void write(const std::string& name, const std::string& bytes) { std::ofstream(conf_ / name, std::ios::binary) << bytes; }
    // Single quotes keep a path containing spaces as one shell word.
    std::string conf() const { return "--conf '" + conf_.string() + "'"; }

    // The engine files point at this server; SetUp fails the test when it has not started.
    MagnetServer server_;
    fs::path conf_;
};

TEST_F(EngineCommands, EnginesSaysWhyAFileDoesNotLoad) {
    const CliRun json = cli("engines --json " + conf());
    EXPECT_EQ(json.status, 0);
    const std::string base = server_.baseUrl();
    // Every file is listed in name order, the invalid ones with empty name and siteUrl and a
    // reason that starts with the file's line count.
    EXPECT_EQ(json.out,
              "[{\"engine\":1,\"file\":\"a-gbk.EG\",\"valid\":true,\"name\":\"演示GBK站\",\"siteUrl\":\"" + base +
                  "/gbk\",\"reason\":\"\"},\n"
                  " {\"engine\":2,\"file\":\"b-unix.eg\",\"valid\":false,\"name\":\"\",\"siteUrl\":\"\",\"reason\":\"1 line: "
                  "line ends are LF, not CR LF\"},\n"
                  " {\"engine\":3,\"file\":\"c-utf8.EG\",\"valid\":true,\"name\":\"演示UTF-8站\",\"siteUrl\":\"" + base +
                  "/utf8\",\"reason\":\"\"},\n"
                  " {\"engine\":4,\"file\":\"d-short.EG\",\"valid\":false,\"name\":\"\",\"siteUrl\":\"\",\"reason\":\"21 "
                  "lines: the last line is empty and has no line end after it\"}]\n");
    const CliRun plain = cli("engines " + conf());
    // The plain listing puts the engine number, file name and "invalid" two spaces apart.
    EXPECT_NE(plain.out.find("2  b-unix.eg  invalid"), std::string::npos) << plain.out;
}

TEST_F(EngineCommands, SearchPrintsEachRowOnceAsJson) {
    // "--" ends the options, so "ubuntu" is read as the keyword.
    const CliRun run = cli("search --json " + conf() + " -- ubuntu");
    EXPECT_EQ(run.status, 0);
    const auto rows = expectedRows(server_.magnets(), "ubuntu");
    size_t lines = 0;
    for (char c : run.out) lines += c == '\n';
    // Each of the two valid engines prints every expected row as one line, so the newline count is
    // twice the row count.
    EXPECT_EQ(lines, rows.size() * 2);  // two valid engines; the invalid ones give nothing
    // The title's CR LF appears escaped as \r\n inside the JSON string.
    EXPECT_NE(run.out.find("{\"engine\":1,\"engineName\":\"演示GBK站\",\"row\":1,\"title\":\"Ubuntu 24.04 桌面版\\r\\n第13部\","),
              std::string::npos)
        << run.out;
    // With one job at a time the row order may differ, so only the output size is compared.
    EXPECT_EQ(cli("search --jobs 1 --json " + conf() + " ubuntu").out.size(), run.out.size());
}

TEST_F(EngineCommands, TestEngineShowsEveryStep) {
    const CliRun run = cli("test-engine " + conf() + " c-utf8.EG ubuntu");
    EXPECT_EQ(run.status, 0);
    // The fragments cover the site fetch, the page count read between its prefix and suffix, the
    // detail links, a row's title, a detail page that gives no row, and the totals.
    for (const std::string& expected :
         {"GET " + server_.baseUrl() + "/utf8\n    site address (fetched, not used): status 200",
          std::string("page count between \"共<b>\" and \"</b>页\": \"1\" -> 1 result page"),
          std::string("11 detail links on result page 1"),
          std::string("title:      \"Ubuntu 24.04 桌面版\\r\\n第13部\""),
          std::string("-> no row: no title: the prefix \"<h1 class=\"title\">\" is not in the page"),
          std::string("-> row 6\n"), std::string("14 requests, 10 rows")}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
}

TEST_F(EngineCommands, SearchEndsWithOneLinePerEngineAndJsonRecordsOnlyWhenAsked) {
    // The search prefix is built on the binary path directly because shell() is given the whole
    // command line.
    const std::string search = std::string(ONDREL_CLI_PATH) + " search " + conf() + " ";
    // The stderr lines alone; the rows on stdout are those of the test above.
    const CliRun lines = shell("{ " + search + "--json ubuntu 2>&1 >/dev/null; }");
    const size_t rows = expectedRows(server_.magnets(), "ubuntu").size();
    // Each valid engine ends with a stderr line "[number name] finished: N rows, ", followed by
    // text not checked here.
    const std::string finished = "] finished: " + std::to_string(rows) + " rows, ";
    EXPECT_NE(lines.out.find("[1 演示GBK站" + finished), std::string::npos) << lines.out;
    EXPECT_NE(lines.out.find("[3 演示UTF-8站" + finished), std::string::npos) << lines.out;
    // The invalid engine 2 shows an empty name in its brackets and 0 rows; the next check finds
    // its reason.
    EXPECT_NE(lines.out.find("[2 ] invalidEngine: 0 rows, "), std::string::npos) << lines.out;
    EXPECT_NE(lines.out.find("引擎文件无效：1 line: line ends are LF, not CR LF\n"), std::string::npos) << lines.out;

    // --engine-report adds one JSON record per engine after the rows.
    const CliRun json = cli("search --json --engine-report " + conf() + " ubuntu");
    EXPECT_EQ(json.status, 0);
    // The rows as without the option (engines interleave differently from run to run), then
    // one record per engine in engine order.
    const auto splitLines = [](const std::string& text) {
        // Only text ended by '\n' becomes a line; a trailing piece with no newline is dropped.
        std::vector<std::string> out;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at));
        return out;
    };
    std::vector<std::string> plainRows = splitLines(cli("search --json " + conf() + " ubuntu").out);
    std::vector<std::string> out = splitLines(json.out);
    // Four engines, so exactly four report records follow the rows.
    ASSERT_EQ(out.size(), plainRows.size() + 4) << json.out;
    std::vector<std::string> rowLines(out.begin(), out.end() - 4);
    // Both sides are sorted because the engines' rows interleave differently between runs.
    std::sort(rowLines.begin(), rowLines.end());
    std::sort(plainRows.begin(), plainRows.end());
    EXPECT_EQ(rowLines, plainRows);
    // rfind(prefix, 0) == 0 is a starts-with test; the record is matched only up to its row count,
    // since its later fields are not fixed.
    EXPECT_EQ(out[out.size() - 4].rfind("{\"engineReport\":1,\"engineName\":\"演示GBK站\",\"outcome\":\"finished\",\"reason\":\"\",\"rows\":" +
                                            std::to_string(rows) + ",",
                                        0),
              0u)
        << json.out;
    // The last record belongs to engine 4, the short file, with its reason.
    EXPECT_EQ(out.back().rfind("{\"engineReport\":4,\"engineName\":\"\",\"outcome\":\"invalidEngine\",\"reason\":\"21 lines: "
                               "the last line is empty and has no line end after it\",",
                               0),
              0u)
        << json.out;
}

// Many engines at once under a small open-file limit: requests that find no socket wait for
// one instead of ending like a dead site's, so every engine lists every row.
TEST(ManyEngines, EveryRowArrivesUnderALowOpenFileLimit) {
    // 64 engines under an open-file limit of 256.
    constexpr int engines = 64;
    MagnetServer server;
    ASSERT_TRUE(server.started());
    const fs::path conf = fs::temp_directory_path() / ("ondrel-many-engines-" + std::to_string(::getpid()));
    fs::remove_all(conf);
    fs::create_directories(conf);
    const MagnetFlavor flavors[] = {MagnetFlavor::gbk, MagnetFlavor::utf8, MagnetFlavor::mixed};
    for (int i = 0; i < engines; ++i) {
        // The names e100 to e163 all have three digits, so they sort in numeric order.
        std::ofstream(conf / ("e" + std::to_string(100 + i) + ".EG"), std::ios::binary)
            << MagnetSite::engineFile(flavors[i % 3], server.baseUrl());
    }
    // ulimit applies to the shell, and exec makes ondrel-cli run under that same limit.
    const CliRun run = shell("ulimit -n 256 && exec " + std::string(ONDREL_CLI_PATH) + " search --json --conf '" +
                             conf.string() + "' ubuntu");
    // The directory is removed before any check, so a failed assertion leaves nothing behind.
    fs::remove_all(conf);
    EXPECT_EQ(run.status, 0);
    std::map<int, size_t> rowsOf;
    for (size_t at = run.out.find("{\"engine\":"); at != std::string::npos; at = run.out.find("{\"engine\":", at + 1)) {
        // The engine number starts right after the 10 characters of {"engine":; stoi stops at the
        // comma after it.
        ++rowsOf[std::stoi(run.out.substr(at + 10))];
    }
    const size_t rows = expectedRows(server.magnets(), "ubuntu").size();
    // Every engine must have produced at least one row.
    ASSERT_EQ(rowsOf.size(), size_t(engines));
    for (const auto& [engine, count] : rowsOf) EXPECT_EQ(count, rows) << "engine " << engine;
}

TEST_F(EngineCommands, BadUsageAndUnknownEngines) {
    // A job count of 0, a missing keyword and an unknown option are usage errors, exit status 2;
    // an engine not in the directory and a missing configuration directory give status 1.
    EXPECT_EQ(cli("search --jobs 0 " + conf() + " x").status, 2);
    EXPECT_EQ(cli("search " + conf()).status, 2);
    EXPECT_EQ(cli("engines --frobnicate").status, 2);
    EXPECT_EQ(cli("test-engine " + conf() + " 9 x").status, 1);
    EXPECT_EQ(cli("search --conf /nonexistent/conf x").status, 1);
}

}  // namespace
}  // namespace ondrel::searchtest
