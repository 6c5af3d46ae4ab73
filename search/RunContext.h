// What a search engine needs from the window while it runs.
//
// The engines know nothing of controls: the handler binds a context to the
// window; a test binds one that records every progress text and can clear the
// running flag at the Nth pump.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace litomer {

class RunContext {
  public:
    virtual ~RunContext() = default;
    // Let the window process pending messages (a stop click lands here).
    virtual void pump() = 0;
    // n pumps in a row, each followed by a look at running(), with nothing
    // else between them: stops after the first pump that leaves the flag
    // clear. Returns the number of pumps made (n when the flag stayed set).
    // A search that passes over many keys without testing them pumps for
    // them at once; a context may do it faster than n calls.
    virtual size_t pump_many(size_t n) {
        for (size_t i = 0; i < n; ++i) {
            pump();
            if (!running()) return i + 1;
        }
        return n;
    }
    // Whether pumps and progress texts do anything here. A context with no
    // window to pump and no panel to show (the terminal) says no: an engine
    // may then take the words of every key it found at once, where it would
    // go over the keys one by one to pump for each.
    virtual bool wants_pumps() const { return true; }
    // The search-running flag: the engine goes on only while it is set.
    virtual bool running() const = 0;
    // Show text on the progress panel.
    virtual void progress(const std::string& text) = 0;
    // A word the search shows as soon as it is found (the result memo).
    virtual void found(std::string_view word) { (void)word; }
};

}  // namespace litomer
