// Progress texts of the searches, and a guard that shows a text only when it
// would change what the progress panel reads.
#pragma once

#include <array>
#include <string>

namespace litomer {

// "(" a "/" b ")" p "%": the known-letters search's per-key text (and its final
// "(b/b)100%").
std::string fraction_progress(long long a, long long b, long long p);

// "(" phase "/3)" p "%": the incomplete-word search's phase texts.
std::string phase_progress(int phase, long long p);

// Remembers the numbers of the text shown last. A search composes and shows
// its text only when changed() says the numbers differ, so a search over a
// million keys builds a few hundred texts, not a million, and the panel shows
// the same sequence without its repeats.
class ProgressGuard {
  public:
    bool changed(long long a, long long b = 0, long long c = 0, long long d = 0) {
        std::array<long long, 4> now{a, b, c, d};
        if (shown_ && now == last_) return false;
        last_ = now;
        shown_ = true;
        return true;
    }

  private:
    std::array<long long, 4> last_{};
    bool shown_ = false;
};

}  // namespace litomer
