// Reads the word base file into its lines a few MiB a step, so a caller can
// keep a window answering in between: the bytes, then the lines, then the
// index of their keys.
//
// The index of the keys is built on a second thread while the lines are made
// (the two take about as long, and a start-up waits for both): that thread
// indexes each batch of lines once the steps have published it, in the order
// of the lines, as the steps would. While it runs it owns the key index and
// the kShared marks of the lines it has been given; the steps make the lines
// after those. The table of lines is sized before and never moves meanwhile:
// a file with more lines than line breaks (CR alone ends a line too) stops
// the thread first and indexes the rest in the steps.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#include "base/FileReader.h"
#include "base/FileStamp.h"
#include "base/IniLines.h"

namespace litomer {

class IniLoader {
  public:
    // How the indexing thread is started: runs body on a new thread, or
    // raises std::system_error when the system has none to give (then the
    // steps index the lines). A test can stand in for the system here.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    explicit IniLoader(FileSystem& fs, ThreadStarter start_thread = {})
        : reader(fs), start_thread_(std::move(start_thread)) {}
    ~IniLoader() { stop(); }
    IniLoader(const IniLoader&) = delete;
    IniLoader& operator=(const IniLoader&) = delete;

    // Begins a reading of the file at path into into, which is emptied
    // first, so the old and the new copy are never in memory together.
    // Raises ReadError when the file is there but cannot be read.
    void begin(IniLines& into, const std::string& path);
    // Does the next step; true when the lines are complete (then stamp() is
    // the file's as read). Raises ReadError as begin, also when the file
    // keeps changing while it is read. Once the lines are made and only the
    // indexing thread is left, a step with wait waits for it; one without
    // returns false until it is done.
    bool step(IniLines& into, const std::string& path, bool wait = false);
    bool active() const { return active_; }
    const FileStamp& stamp() const { return stamp_; }
    // Drops a reading under way.
    void stop();

  private:
    // progress_: the lines published to the indexing thread, and flags.
    static constexpr uint64_t kLinesMask = 0xFFFFFFFFu;
    static constexpr uint64_t kAllPublished = uint64_t{1} << 32;  // no more will come
    static constexpr uint64_t kCancel = uint64_t{1} << 33;        // end at once

    void start_indexing(IniLines& into);
    void index_beside(IniLines& into);
    void publish(uint32_t lines, uint64_t flags = 0);
    // Lets the table of lines grow again once the thread has ended.
    void unpin();
    // Ends the indexing thread once it has indexed all that was published
    // (or at once with cancel); raises what it raised.
    void end_indexing(bool cancel);
    bool indexing_done() const { return indexed_beside_.load(std::memory_order_acquire); }
    void index_range(IniLines& into, uint32_t from, uint32_t to);
    void start(IniLines& into, const std::string& path);
    void read_some(IniLines& into, size_t budget);
    void parse_some(IniLines& into, size_t budget);
    void index_some(IniLines& into, size_t count);

    FileReader reader;
    bool active_ = false;
    bool reading_ = false;           // bytes remain to be read
    int attempts_ = 0;               // readings begun for this load
    size_t line_estimate_ = 0;       // line breaks among the bytes read
    size_t parsed_ = 0;              // bytes of the buffer made into lines
    uint32_t section_ = kNoSection;  // the section the next parsed line is in
    // Lines the indexing has looked at; while the indexing thread runs, its
    // own count, read once it has ended.
    uint32_t indexed_ = 0;
    FileStamp stamp_;  // the file as it was opened

    ThreadStarter start_thread_;
    std::thread indexer_;
    LineTable* pinned_ = nullptr;  // the table the thread reads, pinned while it runs
    std::atomic<uint64_t> progress_{0};
    std::atomic<bool> indexed_beside_{false};  // the thread indexed all it was given
    std::exception_ptr indexer_error_;         // what it raised: read once it has ended
};

}  // namespace litomer
