// Holds the word base in a write batch while a handler adds many words: the
// words go to memory, reach the file in steps spread over the run (so the
// window keeps answering) and completely when the batch ends, however the
// handler ends.
#pragma once

#include <chrono>
#include <exception>

#include "base/IniFile.h"

namespace litomer {

class WriteBatch {
  public:
    WriteBatch(IniFile& ini, std::chrono::milliseconds every) : ini_(ini), every_(every) {
        ini_.begin_batch();
    }
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    ~WriteBatch() noexcept(false) {
        if (!open_) return;
        if (std::uncaught_exceptions() > 0) {
            try {
                ini_.end_batch();
            } catch (...) {
                // The error already on its way is the one to show.
            }
        } else {
            ini_.end_batch();
        }
    }
    // Call once per word: a small part of a checkpoint at a time.
    void tick() { ini_.checkpoint_step(every_); }
    // Writes what is left in steps, calling pump between them, so the
    // window keeps answering while a large base is written.
    template <class Pump>
    void flush_in_steps(Pump&& pump) {
        while (!ini_.clean()) {
            ini_.checkpoint_step(std::chrono::milliseconds(0));
            pump();
        }
    }
    // Ends the batch now: the file is complete when it returns.
    void close() {
        open_ = false;
        ini_.end_batch();
    }
    // As close, with what follows a large batch (the base read again) done
    // in steps, calling pump between them.
    template <class Pump>
    void close_in_steps(Pump&& pump) {
        close();
        while (!ini_.load_step()) pump();
    }

  private:
    IniFile& ini_;
    std::chrono::milliseconds every_;
    bool open_ = true;
};

}  // namespace litomer
