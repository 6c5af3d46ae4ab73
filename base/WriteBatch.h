// Holds the word base in a write batch while a handler adds many words: the
// words go to memory, reach the file in steps spread over the run (so the
// window keeps answering) and completely when the batch is closed. Words of
// other programs written meanwhile are kept: see WordBase::begin_batch.
#pragma once

#include <chrono>

#include "base/WordBase.h"

namespace litomer {

class WriteBatch {
  public:
    WriteBatch(WordBase& base, std::chrono::milliseconds every) : base_(base), every_(every) {
        base_.begin_batch();
    }
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    // A batch left without close() (an error on its way) ends here; an error
    // of its write is dropped (the one on its way is the one to show), and
    // the words not written wait in the base for its next write.
    ~WriteBatch() {
        if (!open_) return;
        try {
            base_.end_batch();
        } catch (...) {
        }
    }
    // Call once per word: a small part of a checkpoint at a time.
    void tick() { base_.checkpoint_step(every_); }
    // Writes what is left in steps, calling pump between them, so the
    // window keeps answering while a large base is written.
    template <class Pump>
    void flush_in_steps(Pump&& pump) {
        while (!base_.clean()) {
            base_.checkpoint_step(std::chrono::milliseconds(0));
            pump();
        }
    }
    // Ends the batch now: the file is complete when it returns. Raises what
    // the write raises.
    void close() {
        open_ = false;
        base_.end_batch();
    }

  private:
    WordBase& base_;
    std::chrono::milliseconds every_;
    bool open_ = true;
};

}  // namespace litomer
