// The second thread of the searches' walks over many keys (see
// find_passed_keys_on_two_threads in search/KeyScan.h). It is started by the
// first walk that needs it and kept, waiting, for the next: a thread started
// for each length of a search cost more than a tenth of a millisecond each
// time. It also keeps the room its walks fill, so that their pages stay.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "search/FoundKeys.h"
#include "text/WordList.h"

namespace litomer {

class WalkHelper {
  public:
    // The helper of this process (made at the first call, never destroyed:
    // it waits for work until the process ends).
    static WalkHelper& get();

    // Runs job on the helper thread; one job at a time, each followed by a
    // wait(). Woken on the caller's processor, the helper first moves to
    // another where one is allowed: the two are meant to walk side by side
    // (the system may still move either later). In a process forked
    // from the one that started the thread (which the child lacks), the job
    // runs at once on the caller's.
    void run(std::function<void()> job);
    // Returns once the job last run has ended.
    void wait();

    // Room for what a job finds, kept from job to job (only a job and the
    // caller after its wait() touch it): the keys, their words, and where
    // the keys and words of each block of a walk the job took begin.
    struct BlockStart {
        size_t keys;
        size_t words;
    };
    FoundKeys keys;
    WordList words;
    std::vector<BlockStart> blocks;

    // The room for the keys that a walk finds on the caller's thread, kept
    // from walk to walk as the helper's is: a quarter of a million keys
    // noted in a new vector each time cost more than copying their words.
    // One walk holds it at a time (a second holder is a fault).
    class CallerKeys {
      public:
        // Takes the room, emptied.
        CallerKeys();
        ~CallerKeys();
        CallerKeys(const CallerKeys&) = delete;
        CallerKeys& operator=(const CallerKeys&) = delete;
        FoundKeys& keys() { return helper_.caller_keys_; }

      private:
        WalkHelper& helper_;
    };

  private:
    WalkHelper() = default;
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()> job_;
    bool busy_ = false;
    int caller_cpu_ = -1;    // the processor the job was run from (see step_off)
    pid_t owner_ = 0;        // the process whose thread this is; 0 before it starts
    FoundKeys caller_keys_;  // see CallerKeys
    bool caller_keys_held_ = false;
};

}  // namespace litomer
