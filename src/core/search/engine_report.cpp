/*
 * Decides how one engine's search run ended, and writes that outcome and a summary over all
 * engines as Chinese status text. concludeRun turns the facts of a run into an outcome and an
 * OutcomeReason. reasonWords and reportWords read those back, with failureWords, missWords and
 * pageWords supplying the parts. SearchSummary::add counts reports into buckets that summaryWords
 * prints. The words only read what concludeRun stored, so it must run first.
 */
#include "search/engine_report.h"

#include <cstdio>

namespace ondrel {
namespace {

std::string failureWords(TransferFailure failure) {
    switch (failure) {
        // No failure has no words, so the empty string is returned.
        case TransferFailure::none: break;
        case TransferFailure::cancelled: return "已取消";
        case TransferFailure::badAddress: return "地址无效";
        case TransferFailure::nameNotFound: return "找不到域名";
        case TransferFailure::refused: return "连接被拒绝";
        case TransferFailure::unreachable: return "网络不可达";
        case TransferFailure::timedOut: return "连接超时";
        case TransferFailure::tls: return "安全连接(TLS)失败";
        case TransferFailure::connectionLost: return "连接中断";
        case TransferFailure::tooLarge: return "网页过大";
        case TransferFailure::badResponse: return "网站的回应无效";
        case TransferFailure::other: return "没有回应";
    }
    return {};
}

// Why the pair named `pair` cut nothing from a page of the kind named `page`.
std::string missWords(CutMiss miss, const std::string& pair, const std::string& page) {
    // The pair name and the page name are spliced in as given, so callers choose both;
    // CutMiss::none gives the empty string.
    switch (miss) {
        case CutMiss::none: break;
        case CutMiss::emptyPage: return page + "是空的";
        case CutMiss::emptyPair: return pair + "前缀与后缀都是空的";
        case CutMiss::noPrefix: return pair + "前缀未出现在" + page + "中";
        case CutMiss::emptySuffix: return pair + "后缀是空的";
        case CutMiss::noSuffix: return pair + "后缀未出现在前缀之后";
        case CutMiss::nothingBetween: return pair + "前缀与后缀之间是空的";
    }
    return {};
}

// A page that gave no response, or the pair that cut nothing from it.
std::string pageWords(const OutcomeReason& reason, const std::string& pair, const std::string& page) {
    // A transfer failure takes precedence over any cut miss stored beside it.
    if (reason.failure != TransferFailure::none) return page + "无回应（" + failureWords(reason.failure) + "）";
    return missWords(reason.miss, pair, page);
}

std::string fieldName(ResultField field) {
    switch (field) {
        case ResultField::title: return "标题";
        case ResultField::size: return "大小";
        case ResultField::fileCount: return "文件数";
        case ResultField::date: return "日期";
        case ResultField::magnetLink: return "磁力链接";
    }
    return {};
}

std::string seconds(double value) {
    char text[32];
    // One decimal place: 2.345 seconds prints as 2.3.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

bool EngineReport::failed() const {
    // Stopped and finished runs have ended without failing, and a run that has not ended never
    // counts as failed.
    return ended() && outcome != EngineOutcome::finished && outcome != EngineOutcome::stopped;
}

void concludeRun(EngineReport& report, const RunFacts& facts) {
    OutcomeReason& reason = report.reason;
    // The reason is reset first, so fields from an earlier conclusion do not carry into this one.
    reason = {};
    // The outcomes are tried in the order a run goes: a later step says nothing when an
    // earlier one already failed.
    if (!facts.problem.empty()) {
        report.outcome = EngineOutcome::invalidEngine;
        reason.problem = facts.problem;
    } else if (facts.stopped) {
        report.outcome = EngineOutcome::stopped;
    } else if (facts.rows > 0) {
        report.outcome = EngineOutcome::finished;
    } else if (facts.searchStatus <= 0) {
        // A status of zero or less means no HTTP response arrived.
        report.outcome = EngineOutcome::noResponse;
        // A fetcher that gave no status said nothing more.
        reason.failure = facts.searchFailure == TransferFailure::none ? TransferFailure::other : facts.searchFailure;
    } else if (facts.searchStatus >= 400) {
        // Any status of 400 or above is an HTTP error, and the status is kept for the text.
        report.outcome = EngineOutcome::httpError;
        reason.status = facts.searchStatus;
    } else if ((facts.countMiss != CutMiss::none && facts.countMiss != CutMiss::emptyPair) || facts.pageCount <= 0) {
        // An engine without a page count pair searches its five pages: nothing is missing.
        report.outcome = EngineOutcome::noPageCount;
        // When the cut worked but the count is 0 or less, the miss stored is none, and reasonWords
        // then says the count was not positive.
        reason.miss = facts.countMiss;
    } else if (facts.links == 0) {
        report.outcome = EngineOutcome::noDetailLinks;
        // The whole reason is copied from the facts, so either a transfer failure or a miss on the
        // result page carries through.
        reason = facts.noLinks;
    } else if (facts.noRow.field || facts.noRow.failure != TransferFailure::none) {
        report.outcome = EngineOutcome::noRows;
        // Rows can be missing because a detail page did not load or because a field's cut failed,
        // and the reason records which.
        reason = facts.noRow;
    } else {
        // No rows, yet no step failed: the run counts as finished with zero results.
        report.outcome = EngineOutcome::finished;
    }
}

std::string reasonWords(const EngineReport& report) {
    const OutcomeReason& reason = report.reason;
    switch (report.outcome) {
        case EngineOutcome::searching:
        case EngineOutcome::finished:
        case EngineOutcome::stopped: break;
        case EngineOutcome::noResponse: return failureWords(reason.failure);
        case EngineOutcome::httpError: return "搜索页返回HTTP " + std::to_string(reason.status);
        case EngineOutcome::noPageCount:
            if (reason.miss == CutMiss::none) return "搜索页上的总页数不是正数";
            return missWords(reason.miss, "总页数", "搜索页");
        case EngineOutcome::noDetailLinks: return pageWords(reason, "详情链接", "结果页");
        case EngineOutcome::noRows: {
            // A transfer failure, or no field named, falls back to the page wording with an empty
            // pair name.
            if (reason.failure != TransferFailure::none || !reason.field) return pageWords(reason, "", "详情页");
            const std::string field = fieldName(*reason.field);
            // The field's cut found text, but it held only HTML markup.
            if (reason.miss == CutMiss::none) return "详情页中的" + field + "只有HTML标记";
            return missWords(reason.miss, field, "详情页");
        }
        case EngineOutcome::invalidEngine: return reason.problem;
    }
    return {};
}

std::string reportWords(const EngineReport& r) {
    // Requests done over requests known so far, such as "3/5".
    const std::string progress = std::to_string(r.requestsDone) + "/" + std::to_string(r.requestsKnown);
    const std::string rows = std::to_string(r.rows) + "条结果";
    switch (r.outcome) {
        case EngineOutcome::searching:
            // Before its first report an engine has asked for nothing yet.
            if (r.requestsKnown == 0) return "搜索中";
            // The row count is added to the progress only once there are rows.
            return "搜索中：" + progress + (r.rows > 0 ? "，" + rows : "");
        case EngineOutcome::finished: {
            // The count of failed requests appears only when it is above zero.
            const std::string failed = r.requestsFailed > 0 ? "（" + std::to_string(r.requestsFailed) + "个失败）" : "";
            return "完成：" + rows + "，" + std::to_string(r.requestsDone) + "个请求" + failed + "，" +
                   seconds(r.seconds) + "秒";
        }
        case EngineOutcome::stopped: return "已停止：" + rows + "，" + progress + "个请求";
        case EngineOutcome::noResponse: return "无法连接：" + reasonWords(r);
        case EngineOutcome::httpError: return "网站出错：" + reasonWords(r);
        case EngineOutcome::noPageCount: return "找不到总页数：" + reasonWords(r);
        case EngineOutcome::noDetailLinks: return "找不到详情链接：" + reasonWords(r);
        case EngineOutcome::noRows: return "详情页没有结果：" + reasonWords(r);
        case EngineOutcome::invalidEngine: return "引擎文件无效：" + reasonWords(r);
    }
    return {};
}

void SearchSummary::add(const EngineReport& report) {
    // Each report lands in exactly one bucket, checked in this order: still running, failed,
    // stopped, else finished.
    ++engines;
    if (!report.ended()) {
        ++searching;
    } else if (report.failed()) {
        ++failed;
    } else if (report.outcome == EngineOutcome::stopped) {
        ++stopped;
    } else {
        ++finished;
    }
}

std::string summaryWords(const SearchSummary& s) {
    const std::string counts = "完成" + std::to_string(s.finished) + "个，失败" + std::to_string(s.failed) + "个" +
                               (s.stopped > 0 ? "，停止" + std::to_string(s.stopped) + "个" : "");
    // While any engine is still searching, the line shows how many have ended out of all of them;
    // once none is, it shows the total.
    if (s.searching > 0) {
        return "搜索中：已结束" + std::to_string(s.engines - s.searching) + "/" + std::to_string(s.engines) +
               "个引擎，" + counts;
    }
    return "搜索结束：" + std::to_string(s.engines) + "个引擎，" + counts;
}

// Plain identifiers for the outcomes, apart from the user-facing text.
std::string outcomeName(EngineOutcome outcome) {
    switch (outcome) {
        case EngineOutcome::searching: return "searching";
        case EngineOutcome::finished: return "finished";
        case EngineOutcome::noResponse: return "noResponse";
        case EngineOutcome::httpError: return "httpError";
        case EngineOutcome::noPageCount: return "noPageCount";
        case EngineOutcome::noDetailLinks: return "noDetailLinks";
        case EngineOutcome::noRows: return "noRows";
        case EngineOutcome::stopped: return "stopped";
        case EngineOutcome::invalidEngine: return "invalidEngine";
    }
    return {};
}

}  // namespace ondrel
