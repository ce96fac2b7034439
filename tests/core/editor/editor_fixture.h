#pragma once
// A document holding a given picture, and an observer that records what the document told the UI
// (with the state of the copies at the moment the editor preview was asked for).
#include <algorithm>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "support/test_support.h"

namespace vx::editor::test {

struct Recorder : document::DocumentObserver {
    explicit Recorder(const document::Document* d = nullptr) : doc(d) {}
    const document::Document* doc;
    std::vector<std::string> log;
    bool baseCommittedAtRefresh = false;  ///< base copy == working image when the refresh came

    void imageChanged() override { log.push_back("image"); }
    void historyChanged() override { log.push_back("history"); }
    void requestRepaint() override { log.push_back("repaint"); }
    void requestFit() override { log.push_back("fit"); }
    void editorPreviewRefresh() override {
        log.push_back("preview");
        if (doc) baseCommittedAtRefresh = doc->baseCopy().sameAs(doc->workingImage());
    }
    int count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }
};

/// `img` opened: working image and base copy, history empty, the editor active or not.
inline void load(document::Document& d, const Image& img, bool editorActive = true) {
    d.setWorkingImage(img);
    d.commitToBase();
    d.clearHistory();
    d.setEditorActive(editorActive);
}

}  // namespace vx::editor::test
