#include "tests/cli/CliTestSupport.h"  // first: before GoogleTest

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace litomer;
using namespace litomer::test;

namespace {

// The built program, started as a process with pipes for its streams.
class Process {
  public:
    // With input, its standard input is a pipe that write_in feeds;
    // otherwise /dev/null.
    explicit Process(const std::vector<std::string>& args, bool input = false) {
        int out[2], err[2], in[2] = {-1, -1};
        if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
        if (input && ::pipe(in) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            if (input) {
                ::dup2(in[0], 0);
                ::close(in[1]);
            } else {
                ::dup2(::open("/dev/null", O_RDONLY), 0);
            }
            ::close(out[0]);
            ::close(err[0]);
            std::vector<char*> argv{const_cast<char*>(LITOMER_CLI)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LITOMER_CLI, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        if (input) {
            ::close(in[0]);
            in_ = in[1];
        }
        out_ = out[0];
        err_ = err[0];
    }
    ~Process() {
        if (in_ >= 0) ::close(in_);
    }
    void write_in(const std::string& text) {
        ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Reads standard output until it holds text (or ends).
    void wait_for_out(const std::string& text) {
        while (out_text_.find(text) == std::string::npos && read_some(out_, out_text_)) {
        }
    }
    // Reads standard error until it holds text (or ends).
    void wait_for_err(const std::string& text) {
        while (err_text_.find(text) == std::string::npos && read_some(err_, err_text_)) {
        }
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // Reads both streams to their end and returns the exit status (-1 when
    // ended by a signal).
    int finish() {
        while (read_some(out_, out_text_)) {
        }
        while (read_some(err_, err_text_)) {
        }
        int status = status_;
        if (!reaped_) ::waitpid(pid_, &status, 0);
        ::close(out_);
        ::close(err_);
        term_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Whether it ends within that many seconds; it is killed when not.
    bool ends_within(int seconds) {
        for (int i = 0; i < seconds * 100; ++i) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) return reaped_ = true;
            ::usleep(10000);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        reaped_ = true;
        return false;
    }
    // As ends_within, reading its standard output meanwhile, so that a
    // program with much to write is not held up by a full pipe.
    bool ends_within_reading(int seconds) {
        for (int i = 0; i < seconds * 100; ++i) {
            pollfd fd{out_, POLLIN, 0};
            if (::poll(&fd, 1, 10) > 0 && !read_some(out_, out_text_)) {
                ::waitpid(pid_, &status_, 0);  // its output ended: it is ending
                return reaped_ = true;
            }
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        reaped_ = true;
        return false;
    }
    // The signal that ended it, once finished; 0 when it exited.
    int term_signal() const { return term_signal_; }
    const std::string& out() const { return out_text_; }
    const std::string& err() const { return err_text_; }

  private:
    static bool read_some(int fd, std::string& into) {
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        into.append(buf, static_cast<size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, in_ = -1;
    int term_signal_ = 0;
    int status_ = 0;
    bool reaped_ = false;
    std::string out_text_, err_text_;
};

// Catches words on the wrong stream, statuses that scripts cannot rely on, and
// a message that is more than one line.
TEST(CliBinaryTest, StreamsAndStatuses) {
    TempDir dir;
    const std::string base = dir.file("litomer.INI");
    std::filesystem::copy_file(std::string(LITOMER_TEST_DATA) + "/worked_example.ini", base);
    {
        Process p({"anagram", "--base", base, "тело"});
        EXPECT_EQ(p.finish(), 0);
        EXPECT_EQ(p.out(), "лето\nтело\n");
        EXPECT_EQ(p.err(), "");
    }
    {
        Process p({"anagram", "кот", "--base", base});
        EXPECT_EQ(p.finish(), 1);
        EXPECT_EQ(p.out(), "");
    }
    {
        Process p({"mask", "к[]т", "--base", base});
        EXPECT_EQ(p.finish(), 2);
        EXPECT_EQ(p.out(), "");
        EXPECT_EQ(p.err(), "litomer-cli: an empty letter class matches nothing\n");
    }
    {
        Process p({"stats", "--base", dir.file("missing.INI")});
        EXPECT_EQ(p.finish(), 2);
        EXPECT_EQ(p.err(), "litomer-cli: no word base at " + dir.file("missing.INI") + "\n");
    }
}

// Catches the terminal program pulling in the window's toolkit.
TEST(CliBinaryTest, LinksNoQt) {
    FILE* ldd = ::popen((std::string("ldd ") + LITOMER_CLI + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string libs;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, ldd)) libs.append(buf, n);
    ASSERT_EQ(::pclose(ldd), 0);
    EXPECT_NE(libs.find("libc.so"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("Qt"), std::string::npos) << libs;
}

// Catches a Ctrl-C that kills the import half way through a write, or loses
// the words added before it: the base afterwards holds exactly the words the
// program says it added.
TEST(CliBinaryTest, CtrlCEndsAnImportCleanly) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    {
        // Distinct made-up words, many more than a fraction of a second takes.
        const std::string letters = utf8_to_cp1251("абвгдежзиклмнопрстуфх");
        std::string text;
        for (int i = 0; i < 600000; ++i) {
            int n = i;
            std::string w;
            do {
                w += letters[static_cast<size_t>(n % 21)];
                n /= 21;
            } while (n > 0);
            text += w + utf8_to_cp1251("ка") + "\n";
        }
        write_bytes(list, text);
    }
    const std::string base = dir.file("litomer.INI");
    Process p({"import", list, "--base", base});
    p.wait_for_err("import:");  // the first count: the import is under way
    p.signal(SIGINT);
    const int status = p.finish();
    ASSERT_EQ(status, 130) << p.err();
    const size_t at = p.err().find("stopped after ");
    ASSERT_NE(at, std::string::npos) << p.err();
    const size_t added_at = p.err().find(": ", at) + 2;
    const long long added = std::stoll(p.err().substr(added_at));
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 600000);
    const CliRun stats = run_cli_in_process({"stats", "--base", base});
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(lines_of(stats.out).at(0), "words: " + std::to_string(added));
}

// Catches a batch that outlives the first Ctrl-C while it waits for its next
// line: the flag the press sets has no search to stop, so it used to take a
// second press.
TEST(CliBinaryTest, OneCtrlCEndsABatchThatWaitsForInput) {
    TempDir dir;
    const std::string base = dir.file("litomer.INI");
    std::filesystem::copy_file(std::string(LITOMER_TEST_DATA) + "/worked_example.ini", base);
    Process p({"--batch", "--base", base}, true);
    p.write_in("anagram тело\n");
    p.wait_for_out("тело\n\n");  // answered; now it waits for the next line
    p.signal(SIGINT);
    EXPECT_TRUE(p.ends_within(20)) << "still waiting after one Ctrl-C";
    const int status = p.finish();
    // Ended by the signal, or by its own 130 when the press came just before
    // it began to wait.
    EXPECT_TRUE(p.term_signal() == SIGINT || status == 130) << status << " " << p.err();
    EXPECT_EQ(p.out(), "лето\nтело\n\n");
    EXPECT_EQ(p.err(), "");
}

// Catches a phrase search that Ctrl-C does not stop at once, or that loses
// the answers written before it: a search far too long to end by itself
// (eighteen blanks over thousands of words, no limit) stops at the press with
// whole lines written and status 130.
TEST(CliBinaryTest, CtrlCStopsAPhraseSearchWithItsAnswers) {
    TempDir dir;
    const std::string base = dir.file("litomer.INI");
    write_made_up_base(base, 5000, 7);
    Process p({"phrase", "??????????????????", "--words", "1-18", "--limit", "0", "--base", base});
    p.wait_for_out("\n");  // answers are coming
    p.signal(SIGINT);
    EXPECT_TRUE(p.ends_within_reading(20)) << "still running after Ctrl-C";
    EXPECT_EQ(p.finish(), 130) << p.err();
    EXPECT_EQ(p.err(), "litomer-cli: stopped\n");
    ASSERT_FALSE(p.out().empty());
    EXPECT_EQ(p.out().back(), '\n');
    for (const std::string& line : lines_of(p.out())) {
        size_t letters = 0;
        for (unsigned char c : line) letters += c != ' ' && (c & 0xC0) != 0x80;
        EXPECT_EQ(letters, 18u) << line;
    }
}

// Catches a run that waits for as long as anyone holds the lock of the base's
// folder: a search goes on at once, an add waits a bounded time and then
// fails saying that the base is busy.
TEST(CliBinaryTest, ABusyBaseStopsNoSearchAndFailsAnAddSayingSo) {
    TempDir dir;
    const std::string base = dir.file("litomer.INI");
    std::filesystem::copy_file(std::string(LITOMER_TEST_DATA) + "/worked_example.ini", base);
    const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        Process p({"anagram", "тело", "--base", base});
        ASSERT_TRUE(p.ends_within(20)) << "a search waited for the lock";
        EXPECT_EQ(p.finish(), 0);
        EXPECT_EQ(p.out(), "лето\nтело\n");
    }
    {
        Process p({"add", "кот", "--base", base});
        ASSERT_TRUE(p.ends_within(60)) << "an add waited for the lock without end";
        EXPECT_EQ(p.finish(), 2);
        EXPECT_EQ(p.err(), "litomer-cli: Unable to write to " + base +
                               ": the word base is busy (another program holds the lock of its "
                               "folder); try again later\n");
    }
    ::close(held);
    Process p({"add", "кот", "--base", base});
    EXPECT_EQ(p.finish(), 0) << p.err();
}

// Catches a command that never ends or crashes on a hostile base file (a
// section "[2147483647_0]" once made the longest word length 2147483647, and
// letters and mask then ran for ever): every command over every fixture.
TEST(CliBinaryTest, EveryCommandEndsOnEveryHostileBase) {
    const std::vector<std::vector<std::string>> commands = {
        {"anagram", "кот"},
        {"anagram", "кот?"},
        {"letters", "а"},
        {"letters", "о", "--yo"},
        {"mask", "+о+"},
        {"mask", "*ость"},
        {"mask", "к*", "--exclude", "а"},
        {"mask", "лето", "--yo"},
        {"query", "--length", "1-99999999"},
        {"query", "--pos", "о@1-3", "--count", "т@1"},
        {"from", "апельсин"},
        {"from", "??"},
        {"stats"},
        {"add", "кот", "ёж"},
        {"import", "LIST"},
    };
    TempDir dir;
    const std::string list = dir.file("list.txt");
    write_bytes(list, "кот\nёж\nнью йорк\n");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LITOMER_TEST_DATA) + "/hostile")) {
        for (std::vector<std::string> args : commands) {
            const std::string base = dir.file("litomer.INI");
            std::filesystem::copy_file(entry.path(), base,
                                       std::filesystem::copy_options::overwrite_existing);
            for (std::string& a : args)
                if (a == "LIST") a = list;
            args.push_back("--base");
            args.push_back(base);
            SCOPED_TRACE(entry.path().filename().string() + ": " + args[0] + " " + args[1]);
            Process p(args);
            ASSERT_TRUE(p.ends_within(60)) << "still running after a minute";
            const int status = p.finish();
            EXPECT_EQ(p.term_signal(), 0);
            EXPECT_TRUE(status == 0 || status == 1 || status == 2) << status;
            if (status == 2) {
                EXPECT_EQ(lines_of(p.err()).size(), 1u) << p.err();
            }
        }
    }
}

// A shell command's standard error and exit status.
struct ShellRun {
    int status = -1;
    std::string err;
};

ShellRun shell(const std::string& command, const TempDir& dir) {
    const std::string err_file = dir.file("stderr.txt");
    ShellRun r;
    const int status = std::system(("bash -c '" + command + "' 2>" + err_file).c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_bytes(err_file);
    return r;
}

// Catches output errors taken for success (a full disk gave exit 0), and a
// reader that goes away early (| head -1) reported as an error or killing
// the program with a signal.
TEST(CliBinaryTest, OutputErrorsAreErrorsAndAClosedPipeIsAQuietEnd) {
    TempDir dir;
    const std::string base = dir.file("litomer.INI");
    write_made_up_base(base, 30000, 7);  // answers far larger than a pipe holds
    const std::string cli = std::string(LITOMER_CLI) + " --base " + base + " ";
    ShellRun r = shell(cli + "letters о > /dev/full", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              std::string("litomer-cli: cannot write the output: ") + std::strerror(ENOSPC) + "\n");
    r = shell("printf \"anagram кот\\nletters о\\n\" | " + cli + "--batch > /dev/full", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the output"), std::string::npos) << r.err;
    r = shell(cli + "letters о | head -1 > /dev/null; exit ${PIPESTATUS[0]}", dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    r = shell("yes \"letters о\" | head -1000 | " + cli +
                  "--batch | head -1 > /dev/null; exit ${PIPESTATUS[2]}",
              dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// Catches a failed write of the base without the system's reason, and an
// import that fails part-way without saying how much of what it added stays.
TEST(CliBinaryTest, AFailedWriteSaysWhyAndWhatStays) {
    TempDir dir;
    const std::string base = dir.file("litomer.INI");
    std::filesystem::copy_file(std::string(LITOMER_TEST_DATA) + "/worked_example.ini", base);
    const long long before = words_in_base(base);
    std::string list;
    for (int i = 0; i < 300; ++i) list += "слово" + std::to_string(i) + "\n";
    write_bytes(dir.file("list.txt"), list);
    // A file size limit of 1 KiB: the new base cannot be written whole.
    const std::string limited =
        "trap \"\" XFSZ; ulimit -f 1; exec " + std::string(LITOMER_CLI) + " --base " + base + " ";
    ShellRun r = shell(limited + "import " + dir.file("list.txt"), dir);
    EXPECT_EQ(r.status, 2);
    const std::string stopped =
        "Unable to write to " + base + ": " + std::strerror(EFBIG) + "; the import stopped there: ";
    const size_t at = r.err.find(stopped);
    ASSERT_NE(at, std::string::npos) << r.err;
    const long long told = words_told_written(r.err);
    ASSERT_GE(told, 0) << r.err;
    EXPECT_NE(r.err.find(" of the list w", at), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" written before and stay in the base, the rest was not added\n", at),
              std::string::npos)
        << r.err;
    // The file holds exactly the words it told of, beside the ones it had.
    EXPECT_EQ(words_in_base(base), before + told) << r.err;
    r = shell(std::string(LITOMER_CLI) + " --base /proc/litomer.INI add кот", dir);
    EXPECT_EQ(r.status, 2);
    const std::string head = "litomer-cli: Unable to write to /proc/litomer.INI: ";
    EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
    EXPECT_GT(r.err.size(), head.size() + 2) << "the reason follows";
    // The first checkpoint may have stored a word or two before the limit.
    const CliRun stats = run_cli_in_process({"stats", "--base", base});
    EXPECT_EQ(stats.status, 0) << "the base is whole: " << stats.err;
    const std::vector<std::string> found =
        lines_of(run_cli_in_process({"anagram", "тело", "--base", base}).out);
    EXPECT_EQ(found, (std::vector<std::string>{"лето", "тело"}));
}

}  // namespace
