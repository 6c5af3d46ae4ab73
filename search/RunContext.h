// What a search engine needs from the window while it runs.
//
// The engines know nothing of controls: the handler binds a context to the
// window; a test binds one that records every progress text and can clear the
// running flag at the Nth pump.
#pragma once

#include <string>

namespace litomer {

class RunContext {
  public:
    virtual ~RunContext() = default;
    // Let the window process pending messages (a stop click lands here).
    virtual void pump() = 0;
    // The search-running flag: the engine goes on only while it is set.
    virtual bool running() const = 0;
    // Show text on the progress panel.
    virtual void progress(const std::string& text) = 0;
    // A word the search shows as soon as it is found (the result memo).
    virtual void found(const std::string& word) { (void)word; }
};

}  // namespace litomer
