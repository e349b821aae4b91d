/*
 * Turns what one engine trial reports into TrialStep rows worded for display, each with a trouble
 * flag. Steps collect in fresh_ until take hands them over, and each one carries the index of the
 * step it sits under, counted over every step ever made. The page-reading calls take their page
 * text from lastPage_, which sharedPage keeps as one shared copy. So whichever call last set it
 * decides which text a step's marks point into.
 */
#include "trial_steps.h"

#include <array>

#include "program_text.h"
#include "search/page_buffer.h"

using namespace ondrel;

namespace {

// At most this many detail links get a step of their own; the count step still gives the full
// number.
constexpr int shownLinks = 100;
constexpr int shownValueLength = 120;
const std::array<QString, resultFieldCount> fieldNames = {
    QStringLiteral("资源名"), QStringLiteral("大小"), QStringLiteral("文件数"), QStringLiteral("日期"),
    QStringLiteral("磁力链")};

// A cut value on one line, in quotes: line breaks as ↵, a long value cut short.
QString quoted(const Text& text) {
    QString shown = fromProgramText(text);
    // Pairs are replaced first so that a CR LF becomes one ↵ rather than two; for example a\r\nb
    // shows as a↵b.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("↵"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("↵")).replace(QLatin1Char('\n'), QStringLiteral("↵"));
    // The cut counts QString units: a 130-unit value keeps its first 120 and gets an ellipsis.
    if (shown.size() > shownValueLength) shown = shown.left(shownValueLength) + QStringLiteral("…");
    return QStringLiteral("“") + shown + QStringLiteral("”");
}

QString missText(const CutTrace& cut) {
    switch (cut.miss) {
        case CutMiss::none: break;
        case CutMiss::emptyPage: return QStringLiteral("页面是空的");
        case CutMiss::emptyPair: return QStringLiteral("没有填前缀和后缀");
        case CutMiss::noPrefix: return QStringLiteral("前缀 %1 不在页面里").arg(quoted(cut.prefix));
        case CutMiss::emptySuffix: return QStringLiteral("后缀是空的");
        case CutMiss::noSuffix: return QStringLiteral("前缀之后没有后缀 %1").arg(quoted(cut.suffix));
        case CutMiss::nothingBetween: return QStringLiteral("前缀和后缀之间没有内容");
    }
    return {};
}

std::vector<PageMark> marksOf(const CutPlace& place) {
    // The prefix mark runs up to where the value starts, and with no suffix found only that mark
    // is made. For example, prefixAt 10, valueAt 14, suffixAt 20 and suffixEnd 25 give prefix 10
    // to 14, value 14 to 20 and suffix 20 to 25.
    std::vector<PageMark> marks{{place.prefixAt, place.valueAt, PageMark::prefix}};
    if (place.suffixAt == CutPlace::noSuffixAt) return marks;
    marks.push_back({place.valueAt, place.suffixAt, PageMark::value});
    marks.push_back({place.suffixAt, place.suffixEnd, PageMark::suffix});
    return marks;
}

std::vector<PageMark> marksOf(const CutTrace& cut) {
    std::vector<PageMark> marks;
    for (const CutPlace& place : cut.places) {
        const auto more = marksOf(place);
        marks.insert(marks.end(), more.begin(), more.end());
    }
    return marks;
}

QString conversionText(bool fromUtf8) { return fromUtf8 ? QStringLiteral("从UTF-8转换") : QStringLiteral("不转换"); }

// Which switch line governs a kind of page, as the settings window labels it.
QString switchName(bool detailPage) {
    return detailPage ? QStringLiteral("“详情页是否转码”") : QStringLiteral("“搜索页是否转码”");
}

QString hintText(EncodingHint hint, bool detailPage) {
    switch (hint) {
        case EncodingHint::none: break;
        case EncodingHint::utf8ButSwitchOff:
            return QStringLiteral("页面是UTF-8编码，%1却不是“是”").arg(switchName(detailPage));
        case EncodingHint::notUtf8ButSwitchOn:
            return QStringLiteral("页面不是UTF-8编码，%1却是“是”").arg(switchName(detailPage));
    }
    // An empty result means no hint; callers test for that before adding it.
    return {};
}

}  // namespace

int TrialSteps::add(TrialStep step) {
    // The index returned counts every step made, not the position in fresh_, so parent indexes
    // stay valid after take empties the list.
    fresh_.push_back(std::move(step));
    return made_++;
}

std::vector<TrialStep> TrialSteps::take() { return std::exchange(fresh_, {}); }

std::shared_ptr<const Text> TrialSteps::sharedPage(const Text& pageText) {
    // Consecutive steps over the same text share one copy; a different text replaces it, while
    // steps made earlier keep theirs.
    if (!lastPage_ || *lastPage_ != pageText) lastPage_ = std::make_shared<const Text>(pageText);
    return lastPage_;
}

void TrialSteps::note(const QString& title, const QString& outcome, bool trouble) {
    add({-1, title, outcome, trouble, nullptr, {}});
}

void TrialSteps::keyword(const Text& keyword, const Text& encoded) {
    const QString bytes = switchOn(engine_.transcodeSearchPage) ? QStringLiteral("UTF-8") : QStringLiteral("GBK");
    note(QStringLiteral("关键词"),
         QStringLiteral("%1 按%2字节编码为 %3").arg(quoted(keyword), bytes, fromProgramText(encoded)), false);
}

void TrialSteps::fetched(RequestKind kind, const Text& url, const FetchResult& result) {
    QString title;
    bool fromUtf8 = switchOn(engine_.transcodeSearchPage);
    switch (kind) {
        case RequestKind::site: title = QStringLiteral("网站首页（只请求，不使用）"); break;
        case RequestKind::searchPage: title = QStringLiteral("搜索页"); break;
        case RequestKind::resultPage:
            // Each result page restarts the link count, so detail pages read as page.link. The
            // second detail after result page 3 is 3.2, and one fetched before any result page is
            // 0.1.
            title = QStringLiteral("结果页 %1").arg(++resultPages_);
            linkOnPage_ = 0;
            break;
        case RequestKind::detailPage:
            title = QStringLiteral("详情页 %1.%2").arg(resultPages_).arg(++linkOnPage_);
            // Only detail pages follow the detail switch; every other kind follows the search-page
            // switch.
            fromUtf8 = switchOn(engine_.transcodeDetailPage);
            break;
    }
    // For example, 0.2346 seconds shows as 235 milliseconds.
    const QString time = QStringLiteral("%1 毫秒").arg(qRound(result.seconds * 1000));
    QString outcome = result.status == 0 ? QStringLiteral("没有响应 · ") + time
                                         : QStringLiteral("状态 %1 · %2 字节 · %3")
                                               .arg(result.status)
                                               .arg(result.body.size())
                                               .arg(time);
    // Status 0 means no response, which also leaves out the conversion and the encoding hint
    // below; the site's home page never gets them either.
    bool trouble = result.status == 0 || result.status >= 400;
    if (kind != RequestKind::site && result.status != 0) {
        outcome += QStringLiteral(" · ") + conversionText(fromUtf8);
        const QString hint = hintText(encodingHint(result.body, fromUtf8), kind == RequestKind::detailPage);
        if (!hint.isEmpty()) {
            outcome += QStringLiteral(" · ") + hint;
            trouble = true;
        }
    }
    outcome += QStringLiteral(" · ") + fromProgramText(url);
    // The step keeps the converted page text, and its index becomes the parent of the cuts made
    // from that page.
    lastFetch_ = add({-1, title, outcome, trouble, sharedPage(pageText(result.body, fromUtf8)), {}});
}

void TrialSteps::pageCount(const Text& pageText) {
    // This sets lastPage_ to this text so the step below points into it; when the text equals the
    // fetched page, the copy made there is reused.
    sharedPage(pageText);
    // With no fetch yet, lastFetch_ is -1 and the step stands on its own.
    countUnder(lastFetch_, tryPageCount(engine_, pageText));
}

void TrialSteps::links(const Text& pageText) {
    sharedPage(pageText);
    linksUnder(lastFetch_, tryDetailLinks(engine_, pageText));
}

void TrialSteps::detail(const Text& pageText) {
    sharedPage(pageText);
    ++detailPages_;
    detailUnder(lastFetch_, tryDetailPage(engine_, pageText));
}

// The steps under a page take its text from the page step they belong to.
void TrialSteps::countUnder(int parent, const CountTrial& trial) {
    const auto page = lastPage_;
    // An empty cut is always trouble and reports the page count used instead; a count read as
    // fewer than one page is trouble too.
    if (trial.countText.empty()) {
        add({parent, QStringLiteral("总页数"),
             QStringLiteral("什么也没截到（%1），按 %2 页搜").arg(missText(trial.cut)).arg(trial.pages), true, page,
             marksOf(trial.cut)});
        return;
    }
    add({parent, QStringLiteral("总页数"), QStringLiteral("截到 %1，读作 %2 页").arg(quoted(trial.countText)).arg(trial.pages),
         trial.pages < 1, page, marksOf(trial.cut)});
}

void TrialSteps::linksUnder(int parent, const LinksTrial& trial) {
    const auto page = lastPage_;
    if (trial.links.empty()) {
        add({parent, QStringLiteral("详情链接"), QStringLiteral("一个也没截到（%1）").arg(missText(trial.cut)), true, page,
             marksOf(trial.cut)});
        return;
    }
    const int list = add({parent, QStringLiteral("详情链接"), QStringLiteral("%1 个").arg(trial.links.size()), false,
                          page, marksOf(trial.cut)});
    // Links past the hundredth get no row. A link whose resolved URL differs shows that URL after
    // an arrow, and it gets marks only when the cut has a place at that index.
    for (size_t i = 0; i < trial.links.size() && i < size_t(shownLinks); ++i) {
        const QString outcome = trial.urls[i] == trial.links[i] ? QString()
                                                                : QStringLiteral("→ ") + fromProgramText(trial.urls[i]);
        std::vector<PageMark> marks;
        if (i < trial.cut.places.size()) marks = marksOf(trial.cut.places[i]);
        add({list, quoted(trial.links[i]), outcome, false, page, std::move(marks)});
    }
}

void TrialSteps::detailUnder(int parent, const DetailTrial& trial) {
    const auto page = lastPage_;
    for (size_t i = 0; i < resultFieldCount; ++i) {
        const FieldTrial& field = trial.fields[i];
        // Only the title and the magnet link make an empty field trouble; the other fields may
        // stay empty.
        const bool needed = i == size_t(ResultField::title) || i == size_t(ResultField::magnetLink);
        QString outcome;
        if (!field.value.empty()) {
            outcome = field.raw == field.value ? quoted(field.value)
                                               : QStringLiteral("%1 → %2").arg(quoted(field.raw), quoted(field.value));
        } else if (field.onlyMarkup()) {
            outcome = QStringLiteral("%1 → 空（去掉标签后什么也不剩）").arg(quoted(field.raw));
        } else {
            outcome = QStringLiteral("空（%1）").arg(missText(field.cut));
        }
        add({parent, fieldNames[i], outcome, needed && field.value.empty(), page, marksOf(field.cut)});
    }
    const QString rowOutcome = trial.accepted ? QStringLiteral("得到一行")
                                              : QStringLiteral("没有得到行：%1是空的").arg(fieldNames[size_t(*trial.missing)]);
    add({parent, QStringLiteral("结果"), rowOutcome, !trial.accepted, page, {}});
}

int TrialSteps::readAs(int parent, bool detailPage, const Text& text, EncodingHint hint) {
    const QString what = detailPage ? QStringLiteral("当作详情页") : QStringLiteral("当作搜索页和结果页");
    const bool fromUtf8 = switchOn(detailPage ? engine_.transcodeDetailPage : engine_.transcodeSearchPage);
    const QString hintShown = hintText(hint, detailPage);
    QString outcome = conversionText(fromUtf8);
    if (!hintShown.isEmpty()) outcome += QStringLiteral(" · ") + hintShown;
    // A hint marks the step as trouble. sharedPage sets lastPage_ to this text, which the Under
    // calls made next take as their page.
    return add({parent, what, outcome, !hintShown.isEmpty(), sharedPage(text), {}});
}

void TrialSteps::savedPage(const QString& name, const Bytes* bytes) {
    if (!bytes) {
        note(QStringLiteral("保存的页面 ") + name, QStringLiteral("读不出这个文件"), true);
        return;
    }
    const int top = add({-1, QStringLiteral("保存的页面 ") + name, QStringLiteral("%1 字节，不发任何请求").arg(bytes->size()),
                         false, nullptr, {}});
    const SavedPageTrial trial = trySavedPage(engine_, *bytes);
    // Order matters: each readAs sets lastPage_ before the Under calls that read it, so list cuts
    // point into the list text and detail cuts point into the detail text.
    const int list = readAs(top, false, trial.listText, trial.listHint);
    countUnder(list, trial.count);
    linksUnder(list, trial.links);
    const int detail = readAs(top, true, trial.detailText, trial.detailHint);
    detailUnder(detail, trial.detail);
}
