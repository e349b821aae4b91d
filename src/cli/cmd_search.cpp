// ondrel-cli search: every engine of the conf folder searched as the search button does.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>

#include "command.h"
#include "engine_cli.h"
#include "engines/engine_loader.h"
#include "search/engine_report.h"
#include "search/fixed_keyword.h"
#include "search/search_dispatch.h"

namespace ondrel::cli {
namespace {

// Prints each engine's rows as they are accepted; the combined list repeats them, so it is
// not printed.
class PrintedRows : public ResultLists {
public:
    // Keeps a reference to the engine table, so the table must outlive this printer; `json`
    // chooses between one JSON object per row and the two-line plain form.
    PrintedRows(const EngineTable& engines, bool json) : engines_(engines), json_(json) {}

    // Rows go out as soon as they arrive, so there is nothing to clear.
    void clearList(int, SearchId) override {}

    // The engine name is looked up before the lock is taken, which keeps the locked part short;
    // the lock keeps one row's output together when several callers print at once.
    void appendRow(int list, int row, const ResultRow& cells, SearchId) override {
        if (list == 0) return;
        const std::string name = forTerminal(engines_.engine(list).name);
        std::lock_guard lock(mutex_);
        // Every cell goes through forTerminal and then jsonString, and each row ends with a
        // newline, so each line of stdout holds one complete object.
        if (json_) {
            std::cout << "{\"engine\":" << list << ",\"engineName\":" << jsonString(name) << ",\"row\":" << row
                      << ",\"title\":" << jsonString(forTerminal(cells.title))
                      << ",\"size\":" << jsonString(forTerminal(cells.size))
                      << ",\"fileCount\":" << jsonString(forTerminal(cells.fileCount))
                      << ",\"date\":" << jsonString(forTerminal(cells.date))
                      << ",\"magnetLink\":" << jsonString(forTerminal(cells.magnetLink)) << "}\n";
        } else {
            // The title is flattened by oneLine; size, file count, date and link follow on a
            // second, indented line.
            std::cout << "[" << list << " " << name << "] " << row << "  " << oneLine(cells.title) << "\n    "
                      << forTerminal(cells.size) << " | " << forTerminal(cells.fileCount) << " | "
                      << forTerminal(cells.date) << " | " << forTerminal(cells.magnetLink) << "\n";
        }
        // Flushing after each row makes it show up as soon as it is accepted, even when stdout is
        // a pipe and not a terminal.
        std::cout.flush();
    }

    // Progress reports are dropped and only reports with an outcome are kept; a later ended report
    // for the same engine replaces the earlier one.
    void reportEngine(int engine, const EngineReport& report, SearchId) override {
        if (!report.ended()) return;
        std::lock_guard lock(mutex_);
        outcomes_[engine] = report;
    }

    // One line per engine on stderr; with `records`, the same as one object per line on stdout.
    void printOutcomes(bool records) {
        // Takes the same lock as reportEngine, so the map does not change while it is being
        // printed.
        std::lock_guard lock(mutex_);
        // std::map walks the engines in ascending number order; an engine that never sent an ended
        // report gets no line.
        for (const auto& [engine, report] : outcomes_) {
            const std::string name = forTerminal(engines_.engine(engine).name);
            std::cerr << "[" << engine << " " << name << "] " << outcomeName(report.outcome) << ": " << report.rows
                      << " rows, " << report.requestsDone << " requests, " << report.requestsFailed << " failed, "
                      << secondsText(report.seconds) << " s: " << reportWords(report) << "\n";
            // Without `records`, the summary goes only to stderr.
            if (!records) continue;
            std::cout << "{\"engineReport\":" << engine << ",\"engineName\":" << jsonString(name)
                      << ",\"outcome\":" << jsonString(outcomeName(report.outcome))
                      << ",\"reason\":" << jsonString(reasonWords(report)) << ",\"rows\":" << report.rows
                      << ",\"requests\":" << report.requestsDone << ",\"failed\":" << report.requestsFailed
                      << ",\"seconds\":" << secondsText(report.seconds)
                      << ",\"text\":" << jsonString(reportWords(report)) << "}\n";
        }
        std::cout.flush();
    }

private:
    // Two decimals, for example 1.5 gives "1.50"; snprintf cuts the text to the 32-byte buffer
    // rather than writing past it.
    static std::string secondsText(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", seconds);
        return text;
    }

    // A title over several lines, on one line of the terminal.
    static std::string oneLine(const Text& text) {
        // Each CR and LF becomes a space after forTerminal, so "a\r\nb" prints as "a  b" with two
        // spaces.
        std::string out = forTerminal(text);
        for (char& c : out) {
            if (c == '\r' || c == '\n') c = ' ';
        }
        return out;
    }

    const EngineTable& engines_;
    const bool json_;
    std::mutex mutex_;
    std::map<int, EngineReport> outcomes_;  // guarded by mutex_
};

// Takes the search's own option out of the arguments (before any "--"); true when it was there.
bool takeEngineReportOption(std::vector<std::string>& args) {
    // Only the arguments before the first "--" are searched, so a "--engine-report" after it stays
    // an operand, for example as the keyword; only the first occurrence is removed.
    const auto end = std::find(args.begin(), args.end(), "--");
    const auto found = std::find(args.begin(), end, "--engine-report");
    if (found == end) return false;
    args.erase(found);
    return true;
}

int runSearch(std::vector<std::string> args) {
    const bool engineReport = takeEngineReportOption(args);
    // The option is taken out first so that parseEngineOptions never sees it; an empty result
    // means bad usage.
    const auto options = parseEngineOptions(args, "search", 1, true, true);
    if (!options) return exitUsage;
    const EngineTable engines = loadEngineTable(options->conf);
    // With no engine files there is nothing to search, which counts as a failure and not as bad
    // usage.
    if (engines.count() == 0) {
        std::cerr << "ondrel-cli search: no engine files (*.EG) in " << options->conf.string() << "\n";
        return exitFailed;
    }
    FixedKeyword keyword(fromTerminal(options->operands[0]));
    PrintedRows rows(engines, options->json);
    // Rows are printed from inside the search while it runs; waitForWorkers returns once the
    // workers are done, and only then are the per-engine outcomes printed.
    SearchDispatcher dispatcher(engines, rows, keyword, options->jobs);
    dispatcher.startSearch();
    dispatcher.waitForWorkers();
    rows.printOutcomes(engineReport);
    // In JSON mode stdout holds only objects, and this closing count is left out.
    if (!options->json) {
        std::cerr << dispatcher.resultCount() << " results from " << dispatcher.startedWorkers() << " engines\n";
    }
    // Engines that failed still end with exitDone; their outcome shows up in the per-engine
    // reports.
    return exitDone;
}

// Runs during static initialisation and registers the command before main starts; registerCommand
// returns true so the call can initialise this constant.
const bool registered = registerCommand(
    {"search", "[--conf DIR] [--jobs N] [--json] [--engine-report] KEYWORD",
     "searches every engine of DIR (default ./conf); rows as they are accepted; --jobs: requests in flight per "
     "engine (default 6, 1 = one after another); at the end one line per engine on stderr (rows, requests, "
     "failed requests, seconds, outcome and its reason); --engine-report: the same as one JSON object per engine "
     "on stdout after the rows, {\"engineReport\",\"engineName\",\"outcome\",\"reason\",\"rows\",\"requests\","
     "\"failed\",\"seconds\",\"text\"}",
     runSearch});

}  // namespace
}  // namespace ondrel::cli
