#pragma once
// The steps the engine workbench lists, worded for the engine author: each fetch, the keyword,
// the page count, the detail links and the five fields with what they cut and why not. Built on
// any thread (a worker's observer, or the window for a saved page) and shown on the window's.
#include <QString>
#include <memory>
#include <vector>

#include "engines/engine_definition.h"
#include "search/engine_trial.h"
#include "search/search_engine.h"

// A stretch of a step's page text, byte offsets from 0.
struct PageMark {
    enum Kind { prefix, value, suffix };
    size_t from;
    size_t to;
    Kind kind;
};

struct TrialStep {
    int parent = -1;   // the index of the step this one belongs under; -1: a step of its own
    QString title;
    QString outcome;
    bool trouble = false;                        // the step shows why the engine finds less
    std::shared_ptr<const ondrel::Text> page;    // the text it cut from, or null
    std::vector<PageMark> marks;
};

// Steps in the order they happen; each call adds a step and the ones under it, and indexes
// count from the first step made.
class TrialSteps {
public:
    explicit TrialSteps(ondrel::EngineDefinition engine) : engine_(std::move(engine)) {}

    void keyword(const ondrel::Text& keyword, const ondrel::Text& encoded);
    void fetched(ondrel::RequestKind kind, const ondrel::Text& url, const ondrel::FetchResult& result);
    // Under the last fetch, from the text of the page it brought.
    void pageCount(const ondrel::Text& pageText);
    void links(const ondrel::Text& pageText);
    void detail(const ondrel::Text& pageText);
    // A saved page read as every kind of page the engine cuts; `bytes` null when it cannot be read.
    void savedPage(const QString& name, const ondrel::Bytes* bytes);
    void note(const QString& title, const QString& outcome, bool trouble);

    // The steps made since the last call.
    std::vector<TrialStep> take();
    int detailPages() const { return detailPages_; }

private:
    int add(TrialStep step);
    std::shared_ptr<const ondrel::Text> sharedPage(const ondrel::Text& pageText);
    void countUnder(int parent, const ondrel::CountTrial& trial);
    void linksUnder(int parent, const ondrel::LinksTrial& trial);
    void detailUnder(int parent, const ondrel::DetailTrial& trial);
    int readAs(int parent, bool detailPage, const ondrel::Text& text, ondrel::EncodingHint hint);

    const ondrel::EngineDefinition engine_;
    std::vector<TrialStep> fresh_;
    int made_ = 0;
    int lastFetch_ = -1;
    std::shared_ptr<const ondrel::Text> lastPage_;
    int resultPages_ = 0;
    int detailPages_ = 0;
    int linkOnPage_ = 0;
};
