// litomer_bench WORDLIST [--quick] [--import]
//
// Measures Litomer end to end through its real window on Qt's offscreen
// platform, exactly as a user's clicks run: the import of WORDLIST from
// add.ini, the start-up on the resulting base, each search with typical and
// heavy inputs, a single word added from the window, and peak memory. Beside
// each search it times grep doing the same match over the plain list, and a
// plain read of the list as the floor, and prints one table.
//
// Beside them, the system's Russian dictionary: its expansion by lexicon/
// against `unmunch` on the same dictionary, and the window's fill of an empty
// base from it (all forms, headwords), each in a new process for its memory.
//
// --quick: one run of each search instead of the median of three (CI's smoke
// run on a small list). The exit code is 1 when something went wrong (an error
// box, a result that differs from grep's, an incomplete base), not when a time
// target is missed.
//
// --import: the import rows alone (the import and its pause, the base checked
// word by word, the UTF-8 list, the import on busy cores).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/AppState.h"
#include "app/ApplicationSetup.h"
#include "app/TForm1.h"
#include "bench/CliPeer.h"
#include "bench/GrammarBench.h"
#include "bench/GrepPeer.h"
#include "bench/PhrasePeer.h"
#include "grammar/GrammarLocation.h"
#include "lexicon/DictionaryLocation.h"
#include "lexicon/HunspellDictionary.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace litomer::bench {
namespace {

using namespace litomer::literals;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Resident set size now, in KiB.
long rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Peak resident set size of the process so far, in KiB.
long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak resident set size of this process's own memory since its start, in
// KiB: unlike ru_maxrss, it does not inherit the parent's peak across the
// fork that started it.
long own_peak_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[v.size() / 2];
}

// Keeps the boxes instead of showing them.
// A question gets answer, or its default button when answer is -1.
class Boxes : public ui::BoxHook {
  public:
    void message(const std::string& text) override { messages.push_back(text); }
    void error(const std::string& text) override { errors.push_back(text); }
    int question(const std::string&, const std::vector<std::string>&, int default_button) override {
        return answer >= 0 ? answer : default_button;
    }
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    int answer = -1;
};

// One line of the table.
struct Row {
    explicit Row(std::string w) : work(std::move(w)) {}
    std::string work;
    double ours = NAN;  // ms, or MiB for memory
    double peer = NAN;
    std::string unit = "ms";
    std::string target;
    std::optional<bool> met;  // none: no target
    std::string note;         // result counts and checks
};

// A search run through the window, with its grep peer.
struct SearchCase {
    std::string work;
    std::function<void(TForm1&)> fill;        // sets the fields before each click
    std::function<TButton&(TForm1&)> button;  // the button clicked
    std::vector<std::string> peer_argv;       // grep and its arguments, list last
    std::string target = "ratio < 1";
    double limit_ms = NAN;  // an absolute target instead of the ratio
    double peer_ratio = 1;  // the ratio to the peer's time to stay below
    // Filled by the run.
    double ours_ms = NAN;
    double display_ms = NAN;  // of ours_ms, putting the words in Memo5
    // Memo5's lines, kept in a file until they are compared: held in memory,
    // the bench's own copies would count in the program's peak memory.
    std::string words_file;
    size_t word_count = 0;
    std::string cli_line;  // the same search as a litomer-cli --batch line (UTF-8)
    double peer_ms = NAN;  // grep's median
};

void save_lines(const std::string& path, const WordList& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string_view line : lines) out << line << '\n';
}

std::vector<std::string> load_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> load_sorted_lines(const std::string& path) {
    std::vector<std::string> lines = load_lines(path);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class Bench {
  public:
    Bench(std::string list, bool quick, bool grammar_only, bool import_only)
        : list_(std::move(list)),
          quick_(quick),
          grammar_only_(grammar_only),
          import_only_(import_only) {}
    // This program's own file, to start it as a new window process.
    const std::string self_ = fs::read_symlink("/proc/self/exe").string();
    int run();

  private:
    void start_fresh();
    void import_list();
    void restart();
    void searches();
    void grammar_rows();
    void add_one_word();
    void memory();
    void peers();
    void cli_rows();
    void phrase_rows();
    void check_base();
    void import_utf8_list();
    void import_on_busy_cores();
    void dictionary_rows();
    void print_table() const;
    void run_after_import();
    // Prints the table; the exit code.
    int report(const fs::path& home);

    std::string base_path() const { return (dir_ / "litomer.INI").string(); }
    void click(TButton& button);
    void fail(const std::string& what) {
        std::fprintf(stderr, "litomer_bench: %s\n", what.c_str());
        failed_ = true;
    }

    std::string list_;
    bool quick_;
    bool grammar_only_;  // the import, the searches and the grammar rows, nothing else
    bool import_only_;   // the import rows alone
    bool failed_ = false;
    fs::path dir_;
    Boxes boxes_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<TForm1> form_;
    long empty_rss_kib_ = 0;
    std::vector<SearchCase> cases_;
    std::vector<Row> rows_;
    std::vector<std::pair<double, double>> long_pauses_;  // import: (began at, ms)
    std::string memory_steps_;                            // the peak after each step, for the notes
    void note_memory(const char* step) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%s %.0f/%.0f", memory_steps_.empty() ? "" : ", ", step,
                      rss_kib() / 1024.0, peak_kib() / 1024.0);
        memory_steps_ += buf;
    }
    // The words the first start adds, lower-case.
    const std::vector<std::string> seeds_ = {"тровил"_w, "пример"_w, "кузмент"_w, "программист"_w};
    size_t import_row_ = 0, pause_row_ = 0;
    // The base file right after the import.
    fs::path imported_copy() const { return dir_ / "imported.INI"; }
    double startup_ms_ = NAN;
    void fresh_start();
    double fresh_window_ms();
};

void Bench::click(TButton& button) {
    const size_t errors = boxes_.errors.size();
    ui::Application->dispatch(button.OnClick);
    for (size_t i = errors; i < boxes_.errors.size(); ++i) {
        fail("error box after " + button.Name() + ": " + cp1251_to_utf8(boxes_.errors[i]));
    }
}

// A temporary folder as the working directory, the list in it as add.ini,
// and the window's first start there (the seeds are written).
void Bench::start_fresh() {
    char templ[] = "/tmp/litomer_bench.XXXXXX";
    if (!::mkdtemp(templ)) throw std::runtime_error("cannot make a temporary folder");
    dir_ = templ;
    fs::copy_file(list_, dir_ / "add.ini");
    fs::current_path(dir_);

    state_ = std::make_unique<AppState>(base_path());
    state_->grammar_path = grammar::grammar_file_for(self_);
    form_ = std::make_unique<TForm1>(*state_);
    form_->Show();
    QCoreApplication::processEvents();
    empty_rss_kib_ = rss_kib();
}

// An import clicked in form, timed from the click to the end of its handler,
// with the longest time the window did not respond meanwhile: a
// zero-interval timer fires once each time the event loop really processes
// events, and the longest time between two firings (the click and the end
// of the handler count as firings) is that pause.
struct ImportTiming {
    double ms = 0;
    double longest_pause = 0;
    double longest_at = 0;  // when the longest pause began, from the click
    long pumps = 0;
    std::vector<std::pair<double, double>> long_pauses;  // (began at, ms) over 100 ms
};

ImportTiming time_import(const std::function<void()>& click) {
    ImportTiming t;
    QTimer timer;
    timer.setInterval(0);
    Clock::time_point last;
    Clock::time_point t0;
    auto note_pause = [&](Clock::time_point now) {
        const double pause = ms_between(last, now);
        if (pause > 100) t.long_pauses.push_back({ms_between(t0, last), pause});
        if (pause > t.longest_pause) {
            t.longest_pause = pause;
            t.longest_at = ms_between(t0, last);
        }
        last = now;
    };
    QObject::connect(&timer, &QTimer::timeout, [&] {
        note_pause(Clock::now());
        ++t.pumps;
    });
    timer.start();
    t0 = Clock::now();
    last = t0;
    click();
    const auto t1 = Clock::now();
    note_pause(t1);
    timer.stop();
    t.ms = ms_between(t0, t1);
    return t;
}

// Other programs that keep every core busy while it lives: one process per
// core, each spinning, at the same priority as the bench. They are ended by
// their ids when it goes.
class BusyCores {
  public:
    BusyCores() {
        const long cores = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = ::fork();
            if (pid < 0) break;
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            pids_.push_back(pid);
        }
    }
    ~BusyCores() {
        for (pid_t pid : pids_) ::kill(pid, SIGKILL);
        for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;
    size_t count() const { return pids_.size(); }

  private:
    std::vector<pid_t> pids_;
};

void Bench::import_list() {
    const size_t messages = boxes_.messages.size();
    const ImportTiming t = time_import([&] { click(form_->Button6); });
    const double longest_pause = t.longest_pause, longest_at = t.longest_at;
    const long pumps = t.pumps;
    long_pauses_ = t.long_pauses;

    const bool done = boxes_.messages.size() == messages + 1 &&
                      boxes_.messages.back() == "Заливка слов из фила add.ini выполнена"_w;
    if (!done) fail("the import did not end with its message");

    Row import{"import of the list from add.ini"};
    import.ours = t.ms;
    import.target = "<= 10 s";
    import.met = import.ours <= 10000;
    import.note = "base file " + std::to_string(fs::file_size(base_path()) / 1024) + " KiB";
    import_row_ = rows_.size();
    rows_.push_back(import);
    // Kept on disk, not in memory: the peak memory is measured later.
    fs::copy_file(base_path(), imported_copy());

    Row pause{"import: longest pause of the window"};
    pause.ours = longest_pause;
    pause.target = "<= 100 ms";
    pause.met = longest_pause <= 100;
    pause.note = std::to_string(pumps) + " pumps; the longest began " +
                 std::to_string(static_cast<long>(longest_at)) + " ms after the click";
    pause_row_ = rows_.size();
    rows_.push_back(pause);
}

// The same list converted to UTF-8, imported by a first start in a folder of
// its own: it must leave the very base file the Windows-1251 list left.
void Bench::import_utf8_list() {
    std::string utf8;
    {
        std::ifstream in(list_, std::ios::binary);
        const std::string cp1251(std::istreambuf_iterator<char>(in), {});
        utf8 = cp1251_to_utf8(cp1251);
    }
    char templ[] = "/tmp/litomer_bench_utf8.XXXXXX";
    if (!::mkdtemp(templ)) throw std::runtime_error("cannot make a temporary folder");
    const fs::path dir = templ;
    std::ofstream(dir / "add.ini", std::ios::binary) << utf8;
    utf8.clear();
    utf8.shrink_to_fit();
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    const std::string base = (dir / "litomer.INI").string();
    {
        AppState state(base);
        TForm1 form(state);
        form.Show();
        QCoreApplication::processEvents();
        const size_t messages = boxes_.messages.size();
        const auto t0 = Clock::now();
        click(form.Button6);
        const auto t1 = Clock::now();
        if (boxes_.messages.size() != messages + 1)
            fail("the UTF-8 import did not end with its message");

        Row row{"import of the list converted to UTF-8"};
        row.ours = ms_between(t0, t1);
        row.target = "<= 10 s";
        row.met = row.ours <= 10000;
        std::ifstream in(base, std::ios::binary), before(imported_copy(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const std::string expected(std::istreambuf_iterator<char>(before), {});
        if (bytes == expected) {
            row.note = "the same base file as the Windows-1251 list";
        } else {
            row.note = "a base file unlike the Windows-1251 list's: WRONG";
            row.met = false;
            fail("the UTF-8 import left another base file");
        }
        rows_.insert(rows_.begin() + static_cast<long>(pause_row_) + 1, row);
    }
    fs::current_path(home);
    fs::remove_all(dir);
}

// The import of the list again, by a first start in a folder of its own,
// while other programs keep every core busy (one spinning process a core):
// the longest pause of the window when the machine is not the window's alone.
void Bench::import_on_busy_cores() {
    char templ[] = "/tmp/litomer_bench_busy.XXXXXX";
    if (!::mkdtemp(templ)) throw std::runtime_error("cannot make a temporary folder");
    const fs::path dir = templ;
    fs::copy_file(list_, dir / "add.ini");
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    {
        AppState state((dir / "litomer.INI").string());
        TForm1 form(state);
        form.Show();
        QCoreApplication::processEvents();
        const size_t messages = boxes_.messages.size();
        size_t spinners = 0;
        ImportTiming t;
        {
            BusyCores busy;
            spinners = busy.count();
            t = time_import([&] { click(form.Button6); });
        }
        if (boxes_.messages.size() != messages + 1)
            fail("the import on busy cores did not end with its message");
        Row row{"import on busy cores: longest pause of the window"};
        row.ours = t.longest_pause;
        row.target = "<= 50 ms";
        row.met = t.longest_pause <= 50;
        char note[200];
        std::snprintf(note, sizeof note,
                      "%zu spinning processes beside it; import %.0f ms, %ld pumps; the longest "
                      "began %.0f ms after the click; %zu pauses over 100 ms",
                      spinners, t.ms, t.pumps, t.longest_at, t.long_pauses.size());
        row.note = note;
        rows_.insert(rows_.begin() + static_cast<long>(pause_row_) + 1, row);
    }
    fs::current_path(home);
    fs::remove_all(dir);
}

// Closes the window and starts the program again on the imported base.
void Bench::restart() {
    form_.reset();
    state_.reset();
    QCoreApplication::processEvents();

    const auto t0 = Clock::now();
    state_ = std::make_unique<AppState>(base_path());
    state_->grammar_path = grammar::grammar_file_for(self_);
    form_ = std::make_unique<TForm1>(*state_);
    form_->Show();
    QCoreApplication::processEvents();
    const auto t1 = Clock::now();

    Row row{"start-up on that base, window ready"};
    row.ours = ms_between(t0, t1);
    row.target = "<= 1 s";
    row.met = row.ours <= 1000;
    row.note = cp1251_to_utf8(form_->StatusBar1.Panels(0).Text());
    startup_ms_ = row.ours;
    rows_.push_back(row);
}

// Starts the program afresh on the imported base, as a user does: a new
// process, from its start to the window shown (a child of this one, see
// window_start). restart() times only the part after the process and the
// toolkit are up, in a process that already held the base once; a whole
// call of litomer-cli is timed as this one is.
void Bench::fresh_start() {
    const int reps = quick_ ? 1 : 3;
    std::vector<double> times;
    for (int r = 0; r < reps; ++r) times.push_back(fresh_window_ms());
    Row row{"start-up of a new window process on that base"};
    row.ours = median(times);
    row.target = "<= 1 s";
    row.met = row.ours <= 1000;
    row.note = "process start to window shown; the row above: " +
               std::to_string(static_cast<long>(startup_ms_)) + " ms of it";
    rows_.push_back(row);
}

// One start of a new window process on the base, up to the window shown.
double Bench::fresh_window_ms() {
    const PeerRun run = run_peer({self_, "--window-start", base_path()});
    if (run.exit_code != 0 || run.output != "ready\n")
        fail("a new window process failed: " + run.output);
    return run.ms;
}

void Bench::searches() {
    const int reps = quick_ ? 1 : 3;

    auto anagram = [&](const std::string& utf8) {
        const std::string letters = utf8_to_cp1251(utf8);
        SearchCase c;
        c.work = "anagram \"" + utf8 + "\"";
        c.fill = [letters](TForm1& f) { f.Edit2.setText(letters); };
        c.button = [](TForm1& f) -> TButton& { return f.Button2; };
        c.peer_argv = {"grep", "-P", anagram_regex(letters), list_};
        c.target = "<= 5 ms";
        c.limit_ms = 5;
        c.cli_line = "anagram " + utf8;
        cases_.push_back(c);
    };
    auto known = [&](const std::string& utf8) {
        const std::string letters = utf8_to_cp1251(utf8);
        SearchCase c;
        c.work = "known letters \"" + utf8 + "\" (" + std::to_string(letters.size()) + ")";
        c.fill = [letters](TForm1& f) { f.Edit5.setText(letters); };
        c.button = [](TForm1& f) -> TButton& { return f.Button4; };
        c.peer_argv = {"grep", "-P", known_letters_regex(letters), list_};
        c.cli_line = "letters " + utf8;
        cases_.push_back(c);
    };
    auto pattern = [&](const std::string& utf8, const std::string& excluded_utf8) {
        const std::string p = utf8_to_cp1251(utf8);
        const std::string excluded = utf8_to_cp1251(excluded_utf8);
        SearchCase c;
        c.work = "pattern \"" + utf8 + "\" (" + std::to_string(p.size()) + ")" +
                 (excluded.empty() ? "" : " without \"" + excluded_utf8 + "\"");
        c.fill = [p, excluded](TForm1& f) {
            f.Edit6.setText(p);
            f.Edit7.setText("+");
            f.Edit8.setText(excluded);
            f.CheckBox10.setChecked(!excluded.empty());
        };
        c.button = [](TForm1& f) -> TButton& { return f.Button5; };
        c.peer_argv = {"grep", "-x", pattern_regex(p, '+', excluded), list_};
        c.cli_line = "mask " + utf8 + (excluded.empty() ? "" : " --exclude " + excluded_utf8);
        cases_.push_back(c);
    };

    anagram("риепрм");
    anagram("тсоп");
    known("ая");
    known("РРеМ");
    known("апельсин");
    for (const char* excluded : {"", "уюя"}) {
        pattern("+а+а+", excluded);
        pattern("п++ме+++", excluded);
        pattern("п+++++++ние", excluded);
    }

    // The query: lengths 6 to 12, "пр" at the start, "ть" at the end, "о" one
    // to three times; entered through the query pages as a user does.
    {
        SearchCase c;
        c.work = "query: length 6-12, \"пр\" at 1, \"ть\" at end, \"о\" 1-3 times";
        c.fill = [](TForm1&) {};
        c.button = [](TForm1& f) -> TButton& { return f.Button28; };
        c.peer_argv = {"grep", "-P",
                       query_regex(6, 12, {{1, 1, "пр"_w}, {0, 0, "ть"_w}}, {{1, 3, "о"_w}}),
                       list_};
        c.cli_line = "query --length 6-12 --pos пр@1 --pos ть@0 --count о@1-3";
        TForm1& f = *form_;
        f.CheckBox1.setChecked(true);
        f.CSpinEdit6.setValue(6);
        f.CSpinEdit7.setValue(12);
        click(f.Button14);
        f.CheckBox2.setChecked(true);
        f.Edit3.setText("пр"_w);
        f.CSpinEdit10.setValue(1);
        f.CSpinEdit11.setValue(1);
        click(f.Button20);
        f.Edit3.setText("ть"_w);
        f.CSpinEdit10.setValue(0);
        click(f.Button20);
        f.CheckBox3.setChecked(true);
        f.Edit4.setText("о"_w);
        f.CSpinEdit12.setValue(1);
        f.CSpinEdit13.setValue(3);
        click(f.Button22);
        const size_t lines[] = {static_cast<size_t>(f.Memo1.LineCount()),
                                static_cast<size_t>(f.Memo3.LineCount()),
                                static_cast<size_t>(f.Memo4.LineCount())};
        if (lines[0] != 7 || lines[1] != 4 || lines[2] != 2)
            fail("the query lists were not filled");
        cases_.push_back(c);
    }

    // The query page "Из букв" alone: the words made only of the letters of
    // "апельсин" (the "words from a word" game without a length).
    {
        SearchCase c;
        c.work = "query page \"Из букв\" alone: \"апельсин\"";
        c.fill = [](TForm1& f) {
            for (TCheckBox* box : {&f.CheckBox1, &f.CheckBox2, &f.CheckBox3})
                box->setChecked(false);
            f.CheckBox13.setChecked(true);
            f.Edit9.setText("апельсин"_w);
        };
        c.button = [](TForm1& f) -> TButton& { return f.Button28; };
        c.peer_argv = {"grep", "-P", from_letters_regex("апельсин"_w), list_};
        c.target = "<= 0.5 x grep";
        c.peer_ratio = 0.5;
        // Its words come by length, shortest first: litomer-cli's from gives
        // the longest first, so there is no batch line to set beside it.
        cases_.push_back(c);
    }

    for (SearchCase& c : cases_) {
        std::vector<double> times;
        for (int r = 0; r < reps; ++r) {
            c.fill(*form_);
            QCoreApplication::processEvents();
            TButton& button = c.button(*form_);
            const auto t0 = Clock::now();
            click(button);
            QCoreApplication::processEvents();  // the result shown
            times.push_back(ms_between(t0, Clock::now()));
            if (state_->running) fail(c.work + ": the run did not end");
        }
        c.ours_ms = median(times);
        c.word_count = form_->Memo5.Lines().size();
        c.words_file = (dir_ / ("words" + std::to_string(&c - cases_.data()) + ".txt")).string();
        save_lines(c.words_file, form_->Memo5.Lines());

        // The share of the result display: the same lines put into the memo
        // again and shown. They are the memo's own, taken out: a copy read
        // back from the file would stay in the process's memory beside them,
        // which the program never holds.
        WordList again = form_->Memo5.TakeLines();
        const auto d0 = Clock::now();
        form_->Memo5.setLines(std::move(again));
        QCoreApplication::processEvents();
        c.display_ms = ms_between(d0, Clock::now());
    }
}

// The grammar dictionary: its own figures (bench/GrammarBench.cpp), and the
// window's query with the grammar page (the game rule) ticked beside the same
// query without it; the query's lists are those the searches left.
void Bench::grammar_rows() {
    const std::string file = grammar::grammar_file_for(self_);
    if (!fs::exists(file)) {
        Row row{"grammar"};
        row.note = "no grammar file " + file + ": its rows are left out";
        rows_.push_back(row);
        return;
    }
    // Alone, the rows run more often: their ratios are a few milliseconds apart.
    const int reps = quick_ ? 1 : grammar_only_ ? 7 : 3;
    for (const GrammarRow& g : bench::grammar_rows(file, list_, state_->base, reps)) {
        Row row{g.work};
        row.ours = g.ours;
        row.unit = g.unit;
        if (g.peer >= 0) row.peer = g.peer;
        row.target = g.target;
        row.met = g.met;
        row.note = g.note;
        rows_.push_back(row);
    }
    TForm1& f = *form_;
    if (!f.CheckBox11.Enabled()) fail("the grammar page has no dictionary");
    std::vector<double> times[2];
    size_t words[2] = {0, 0};
    for (int r = 0; r < reps; ++r) {
        for (int with = 0; with < 2; ++with) {
            f.CheckBox11.setChecked(with == 1);
            f.CheckBox12.setChecked(with == 1);
            QCoreApplication::processEvents();
            const auto t0 = Clock::now();
            click(f.Button28);
            QCoreApplication::processEvents();
            times[with].push_back(ms_between(t0, Clock::now()));
            words[with] = f.Memo5.Lines().size();
        }
    }
    f.CheckBox11.setChecked(false);
    f.CheckBox12.setChecked(false);
    Row row{"grammar: the query above with the grammar page (game rule)"};
    row.ours = median(times[1]);
    row.peer = median(times[0]);
    row.target = "<= 1.5 x without it";
    row.met = row.ours <= 1.5 * row.peer;
    row.note = std::to_string(words[1]) + " of " + std::to_string(words[0]) +
               " words kept; peer = the same query without the page";
    rows_.push_back(row);
}

void Bench::add_one_word() {
    const std::string word = "бенчмарксловечко"_w;
    const auto size_before = fs::file_size(base_path());
    form_->Edit1.setText(word);
    const auto t0 = Clock::now();
    click(form_->Button3);
    const auto t1 = Clock::now();

    // The word is in the file when the handler returns.
    bool written = false;
    {
        std::ifstream in(base_path(), std::ios::binary);
        const std::string entry = "=" + AnsiUpperCase(word);
        std::string line;
        while (!written && std::getline(in, line)) written = line.find(entry) != std::string::npos;
    }
    written = written && fs::file_size(base_path()) > size_before;
    if (!written) fail("the added word is not in the base file");

    Row row{"one word added from the window"};
    row.ours = ms_between(t0, t1);
    row.target = "<= 50 ms";
    row.met = row.ours <= 50;
    row.note = written ? "file written" : "NOT in the file";
    rows_.push_back(row);
}

void Bench::memory() {
    const double base_mib = static_cast<double>(fs::file_size(base_path())) / (1024.0 * 1024.0);
    Row row{"peak memory above the empty start"};
    row.unit = "MiB";
    row.ours = static_cast<double>(peak_kib() - empty_rss_kib_) / 1024.0;
    char target[64];
    std::snprintf(target, sizeof target, "<= 3 x base = %.1f MiB", 3 * base_mib);
    row.target = target;
    row.met = row.ours <= 3 * base_mib;
    char note[128];
    std::snprintf(note, sizeof note, "empty start %.1f MiB, peak %.1f MiB, base %.1f MiB",
                  empty_rss_kib_ / 1024.0, peak_kib() / 1024.0, base_mib);
    row.note = note;
    rows_.push_back(row);
}

void Bench::peers() {
    const int reps = quick_ ? 1 : 3;
    std::vector<double> floor_times;
    for (int r = 0; r < reps; ++r) floor_times.push_back(run_peer({"cat", list_}, true).ms);
    const double floor_ms = median(floor_times);

    for (SearchCase& c : cases_) {
        std::vector<double> times;
        PeerRun last;
        for (int r = 0; r < reps; ++r) {
            last = run_peer(c.peer_argv);
            times.push_back(last.ms);
        }
        if (last.exit_code > 1) fail(c.work + ": grep failed");
        const size_t raw =
            static_cast<size_t>(std::count(last.output.begin(), last.output.end(), '\n'));
        const std::vector<std::string> peer_words = folded_lines(last.output);

        Row row{c.work};
        row.ours = c.ours_ms;
        row.peer = median(times);
        c.peer_ms = row.peer;
        row.target = c.target;
        row.met =
            std::isnan(c.limit_ms) ? row.ours < c.peer_ratio * row.peer : row.ours <= c.limit_ms;
        row.note = std::to_string(c.word_count) + " / " + std::to_string(raw);
        if (raw != peer_words.size()) {
            row.note += " (" + std::to_string(peer_words.size()) + " case-blind)";
        }
        // The base also holds the seed words of the first start, which the
        // list may lack: they are set aside before the words are compared.
        std::vector<std::string> ours;
        size_t seeds = 0;
        for (const std::string& w : load_sorted_lines(c.words_file)) {
            const bool seed = std::find(seeds_.begin(), seeds_.end(), w) != seeds_.end();
            if (seed && !std::binary_search(peer_words.begin(), peer_words.end(), w)) {
                ++seeds;
            } else {
                ours.push_back(w);
            }
        }
        if (ours == peer_words) {
            row.note += ", same words";
            if (seeds) row.note += " + " + std::to_string(seeds) + " seed";
        } else {
            row.note += ", DIFFERENT words";
            fail(c.work + ": Litomer's words differ from grep's");
        }
        char display[64];
        std::snprintf(display, sizeof display, "; display %.1f ms", c.display_ms);
        row.note += display;
        rows_.push_back(row);
    }

    Row floor{"floor: cat list > /dev/null"};
    floor.peer = floor_ms;
    rows_.push_back(floor);
}

// litomer-cli on the same base: each search of the window in --batch mode
// against its grep peer, with the window's words in the window's order; the
// new searches against grep and Debian's `an`; whole calls against the
// window's start-up plus the same search.
void Bench::cli_rows() {
    const int reps = quick_ ? 1 : 3;
    const std::string cli = LITOMER_CLI_PATH;
    CliBatch batch(cli, base_path());
    std::vector<std::string> words;
    batch.ask("anagram а", words);  // the base is read: what follows is the searches alone
    auto timed = [&](const std::string& line) {
        std::vector<double> times;
        for (int r = 0; r < reps; ++r) times.push_back(batch.ask(line, words));
        return median(times);
    };
    auto peer = [&](const std::vector<std::string>& argv, PeerRun& last) {
        std::vector<double> times;
        for (int r = 0; r < reps; ++r) {
            last = run_peer(argv);
            times.push_back(last.ms);
        }
        return median(times);
    };
    auto count_of = [](const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    // The CLI's words as Litomer's strings, sorted, for a comparison with grep's.
    auto sorted_words = [&] {
        std::vector<std::string> w;
        for (const std::string& u : words) w.push_back(utf8_to_cp1251(u));
        std::sort(w.begin(), w.end());
        return w;
    };

    for (SearchCase& c : cases_) {
        if (c.cli_line.empty()) continue;
        Row row{"CLI --batch: " + c.work};
        row.ours = timed(c.cli_line);
        row.peer = c.peer_ms;
        row.target = "ratio < 1";
        row.met = row.ours < row.peer;
        std::vector<std::string> cp;
        for (const std::string& u : words) cp.push_back(utf8_to_cp1251(u));
        row.note = std::to_string(words.size()) + " words";
        if (cp == load_lines(c.words_file)) {
            row.note += ", the window's words in its order";
        } else {
            row.note += ", DIFFERENT from the window";
            fail(c.work + ": litomer-cli's words differ from the window's");
        }
        rows_.push_back(row);
    }

    // The new searches against grep where grep can say the same.
    struct NewCase {
        std::string line;  // UTF-8
        std::vector<std::string> grep;
    };
    const std::string from_letters = "апельсин"_w;
    const NewCase grep_cases[] = {
        {"from апельсин", {"grep", "-P", from_letters_regex(from_letters), list_}},
        {"mask *ость",
         {"grep", "-x",
          ".*" + either_case("о"_w.view()[0]) + either_case("с"_w.view()[0]) +
              either_case("т"_w.view()[0]) + either_case("ь"_w.view()[0]),
          list_}},
    };
    for (const NewCase& n : grep_cases) {
        Row row{"CLI --batch: " + n.line};
        row.ours = timed(n.line);
        PeerRun last;
        row.peer = peer(n.grep, last);
        row.target = "ratio < 1";
        row.met = row.ours < row.peer;
        const std::vector<std::string> grep_words = folded_lines(last.output);
        row.note = std::to_string(words.size()) + " / " + std::to_string(count_of(last.output));
        if (sorted_words() == grep_words) {
            row.note += ", same words";
        } else {
            row.note += ", DIFFERENT words";
            fail(n.line + ": litomer-cli's words differ from grep's");
        }
        rows_.push_back(row);
    }

    // Blank tiles: no grep or an peer takes them; absolute targets.
    const std::pair<std::string, double> blank_cases[] = {{"from апельсины??", 100},
                                                          {"anagram кот?", 5}};
    for (const auto& [line, limit] : blank_cases) {
        Row row{"CLI --batch: " + line};
        row.ours = timed(line);
        char target[32];
        std::snprintf(target, sizeof target, "<= %.0f ms", limit);
        row.target = target;
        row.met = row.ours <= limit;
        row.note = std::to_string(words.size()) + " words";
        rows_.push_back(row);
    }

    // Debian's anagram generator over the same list (it reads UTF-8, folds ё
    // to е and й to и, so its counts may be higher).
    const std::string an = an_program();
    if (an.empty()) {
        Row row{"an (Debian) peer"};
        row.note = "an is not installed: no rows";
        rows_.push_back(row);
    } else {
        const std::string utf8_list = (dir_ / "words-utf8.txt").string();
        write_utf8_list(list_, utf8_list);
        const std::vector<std::pair<std::string, std::vector<std::string>>> an_cases = {
            {"anagram риепрм", {an, "-l", "1", "-d", utf8_list, "риепрм"}},
            {"from апельсин", {an, "-w", "-d", utf8_list, "апельсин"}},
            {"from апельсин --min 4", {an, "-w", "-m", "4", "-d", utf8_list, "апельсин"}},
        };
        for (const auto& [line, argv] : an_cases) {
            Row row{"CLI --batch vs an: " + line};
            row.ours = timed(line);
            PeerRun last;
            row.peer = peer(argv, last);
            row.target = "ratio < 1";
            row.met = row.ours < row.peer;
            row.note = std::to_string(words.size()) + " / " +
                       std::to_string(count_of(last.output)) + " (an folds ё and й)";
            rows_.push_back(row);
        }
    }

    // A whole call: process start to its last word, against a new window
    // process's start-up on the same base plus the same search in the window.
    // The two are started in turns, so that both meet the machine as it is.
    const int call_reps = quick_ ? 1 : 5;
    for (SearchCase& c : cases_) {
        if (c.cli_line != "anagram риепрм" && c.cli_line != "letters ая" &&
            c.cli_line != "mask п++ме+++")
            continue;
        std::vector<std::string> argv{cli};
        for (const std::string& a : {c.cli_line.substr(0, c.cli_line.find(' ')),
                                     c.cli_line.substr(c.cli_line.find(' ') + 1)})
            argv.push_back(a);
        argv.insert(argv.end(), {"--base", base_path()});
        std::vector<double> calls, starts;
        PeerRun last;
        for (int r = 0; r < call_reps; ++r) {
            last = run_peer(argv);
            calls.push_back(last.ms);
            starts.push_back(fresh_window_ms());
        }
        const double start_ms = median(starts);
        Row row{"CLI whole call: " + c.cli_line};
        row.ours = median(calls);
        row.peer = start_ms + c.ours_ms;
        row.target = "<= 1.2 x window start-up + search";
        row.met = row.ours <= 1.2 * row.peer;
        char in_process[64];
        std::snprintf(in_process, sizeof in_process, "%.2f", row.ours / (startup_ms_ + c.ours_ms));
        row.note = std::to_string(count_of(last.output)) + " words, median of " +
                   std::to_string(call_reps) + "; peer = a new window process " +
                   std::to_string(static_cast<long>(start_ms)) +
                   " ms (started in turn with the calls) + its search; ratio to the start-up "
                   "row timed in the bench's own process: " +
                   in_process;
        if (last.exit_code > 1) fail("litomer-cli " + c.cli_line + " failed");
        rows_.push_back(row);
    }
}

// Phrase anagrams: litomer-cli phrase in --batch mode on the base, and whole
// calls side by side with Debian's `an` on two lists, the headwords of the
// hunspell dictionary and the list of the base, each program reading its
// list or base afresh; the answer sets of the two compared.
void Bench::phrase_rows() {
    const int reps = quick_ ? 1 : 3;
    const std::string cli = LITOMER_CLI_PATH;
    {
        CliBatch batch(cli, base_path());
        std::vector<std::string> answers;
        batch.ask("anagram а", answers);  // the base is read
        const std::pair<std::string, double> cases[] = {
            {"phrase апельсин --words 1-2", 5},
            {"phrase программист --words 1-3", 200},  // the first 1000 answers
        };
        for (const auto& [line, limit] : cases) {
            std::vector<double> times;
            for (int r = 0; r < reps; ++r) times.push_back(batch.ask(line, answers));
            Row row{"CLI --batch: " + line};
            row.ours = median(times);
            char target[32];
            std::snprintf(target, sizeof target, "<= %.0f ms", limit);
            row.target = target;
            row.met = row.ours <= limit;
            row.note = std::to_string(answers.size()) + " answers";
            rows_.push_back(row);
        }
    }

    const std::string an = an_program();
    if (an.empty()) {
        Row row{"phrase vs an (Debian)"};
        row.note = "an is not installed: no rows";
        rows_.push_back(row);
        return;
    }
    // The headwords, in a base of their own made by litomer-cli import.
    const std::string dic = "/usr/share/hunspell/ru_RU.dic";
    struct List {
        std::string name, base, utf8;
        size_t words;
    };
    std::vector<List> lists;
    if (fs::is_regular_file(dic)) {
        const fs::path heads = dir_ / "heads";
        fs::create_directories(heads);
        const std::string cp = (heads / "heads.txt").string(),
                          utf = (heads / "heads-utf8.txt").string();
        const size_t n = write_headwords(dic, cp, utf);
        const std::string base = (heads / "litomer.INI").string();
        if (run_peer({cli, "import", cp, "--base", base}, true).exit_code > 1)
            fail("litomer-cli could not import the headwords");
        lists.push_back({"headwords", base, utf, n});
    }
    const std::string utf8_list = (dir_ / "words-utf8.txt").string();
    if (!fs::exists(utf8_list)) write_utf8_list(list_, utf8_list);
    size_t list_words = 0;
    {
        std::ifstream in(list_, std::ios::binary);
        for (std::string line; std::getline(in, line);) ++list_words;
    }
    lists.push_back({"list", base_path(), utf8_list, list_words});

    const int call_reps = quick_ ? 1 : 5;
    for (const List& l : lists) {
        // The whole calls, in turns.
        const std::vector<std::string> ours_argv = {cli,   "phrase", "апельсин", "--words",
                                                    "1-2", "--base", l.base};
        const std::vector<std::string> an_argv = {an, "-d", l.utf8, "-l", "2", "апельсин"};
        std::vector<double> ours, theirs;
        PeerRun ours_run, an_run;
        for (int r = 0; r < call_reps; ++r) {
            ours_run = run_peer(ours_argv);
            ours.push_back(ours_run.ms);
            an_run = run_peer(an_argv);
            theirs.push_back(an_run.ms);
        }
        if (ours_run.exit_code > 1) fail("litomer-cli phrase failed on the " + l.name);
        Row row{"whole call on the " + l.name + ": phrase апельсин --words 1-2 vs an -l 2"};
        row.ours = median(ours);
        row.peer = median(theirs);
        row.target = "<= 0.25 x an";
        row.met = row.ours <= 0.25 * row.peer;
        // The same answers: ё and е one letter (--yo, an folds them), an's
        // answers that read й as и left out, no limit.
        const PeerRun all = run_peer({cli, "phrase", "апельсин", "--words", "1-2", "--yo",
                                      "--limit", "0", "--base", l.base});
        const std::set<std::string> a = answer_set(all.output, false);
        const std::set<std::string> b = answer_set(an_run.output, true);
        row.note = std::to_string(l.words) + " words; " + std::to_string(a.size()) + " / " +
                   std::to_string(b.size()) + " answers (an's reading й as и left out), ";
        if (a == b) {
            row.note += "same answers";
        } else {
            row.note += "DIFFERENT answers";
            fail("phrase апельсин on the " + l.name + ": the answers differ from an's");
        }
        row.note += "; median of " + std::to_string(call_reps) + ", in turns";
        rows_.push_back(row);
    }
}

// Every word of the list, upper-cased, is in the base, and nothing else but
// the seeds and the word added from the window.
void Bench::check_base() {
    std::unordered_set<std::string> expected;
    {
        std::ifstream in(list_, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string w = AnsiUpperCase(Trim(line));
            if (WordBase::can_store(line)) expected.insert(w);
        }
    }
    for (const char* seed : {"ТРОВИЛ", "ПРИМЕР", "КУЗМЕНТ", "ПРОГРАММИСТ"}) {
        expected.insert(utf8_to_cp1251(seed));
    }
    // The word of the one-word row, when it ran.
    if (!import_only_) expected.insert(utf8_to_cp1251("БЕНЧМАРКСЛОВЕЧКО"));
    const size_t want = expected.size();

    std::ifstream in(base_path(), std::ios::binary);
    std::string line;
    bool words_section = false;
    size_t found = 0, stray = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            words_section = line != "[0_0]";
            continue;
        }
        if (!words_section) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        size_t start = eq + 1;
        for (;;) {
            const size_t bar = std::min(line.find('|', start), line.size());
            if (expected.erase(line.substr(start, bar - start)))
                ++found;
            else
                ++stray;
            if (bar == line.size()) break;
            start = bar + 1;
        }
    }
    Row& import = rows_[import_row_];
    import.note += ", " + std::to_string(found) + " of " + std::to_string(want) + " words";
    if (found != want || stray != 0) {
        import.note += " (" + std::to_string(stray) + " stray): INCOMPLETE";
        import.met = false;
        fail("the base does not hold exactly the words of the list");
    } else {
        import.note += ": complete";
    }
}

// The system's Russian dictionary: expanded by lexicon/ against unmunch on
// the same dictionary re-encoded to KOI8-R (unmunch is right only on a
// one-byte code page), the re-encoding done before either is timed; then the
// window's fill of an empty base, all forms and headwords, each in a new
// process (see dictionary_fill) so that its peak memory is its own.
void Bench::dictionary_rows() {
    const auto files = lexicon::find_dictionary("ru_RU", lexicon::DictionaryEnvironment::current());
    if (!files) {
        Row row{"dictionary rows"};
        row.note = "no ru_RU dictionary installed (hunspell-ru): left out";
        rows_.push_back(row);
        return;
    }
    const int reps = quick_ ? 1 : 3;
    std::vector<double> ours, peer;
    long long words = 0;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = Clock::now();
        const lexicon::HunspellDictionary dict(files->aff, files->dic);
        words = dict.words(lexicon::WordChoice::kForms).words;
        ours.push_back(ms_between(t0, Clock::now()));
    }
    const fs::path koi_dic = dir_ / "ru_koi8.dic", koi_aff = dir_ / "ru_koi8.aff";
    const PeerRun dic = run_peer({"iconv", "-f", "UTF-8", "-t", "KOI8-R", files->dic});
    PeerRun aff = run_peer({"iconv", "-f", "UTF-8", "-t", "KOI8-R", files->aff});
    const size_t set = aff.output.find("SET UTF-8");
    std::string unmunch_note;
    if (dic.exit_code == 0 && aff.exit_code == 0 && set != std::string::npos) {
        aff.output.replace(set, 9, "SET KOI8-R");
        std::ofstream(koi_dic, std::ios::binary) << dic.output;
        std::ofstream(koi_aff, std::ios::binary) << aff.output;
        for (int r = 0; r < reps; ++r) {
            const PeerRun run = run_peer({"unmunch", koi_dic.string(), koi_aff.string()}, true);
            if (run.exit_code != 0) {
                unmunch_note = "; unmunch failed (package hunspell-tools?)";
                peer.clear();
                break;
            }
            peer.push_back(run.ms);
        }
    } else {
        unmunch_note = "; the dictionary could not be re-encoded for unmunch";
    }
    Row expand{"expansion of ru_RU to all forms (vs unmunch, KOI8-R)"};
    expand.ours = median(ours);
    expand.peer = peer.empty() ? NAN : median(peer);
    expand.target = "<= 500 ms, ratio < 1";
    expand.met = expand.ours <= 500 && (peer.empty() || expand.ours < expand.peer);
    expand.note = std::to_string(words) + " forms" + unmunch_note;
    rows_.push_back(expand);

    for (const bool forms : {true, false}) {
        const fs::path folder = dir_ / (forms ? "fill-forms" : "fill-headwords");
        fs::create_directory(folder);
        const PeerRun run =
            run_peer({self_, "--dictionary-fill", forms ? "forms" : "headwords", folder.string()});
        double ms = NAN, cpu = NAN, peak_kib = NAN, start_kib = NAN, base_bytes = NAN;
        if (run.exit_code != 0 || std::sscanf(run.output.c_str(), "%lf %lf %lf %lf %lf", &ms, &cpu,
                                              &peak_kib, &start_kib, &base_bytes) != 5) {
            fail("the window's fill from the dictionary failed: " + run.output);
            continue;
        }
        Row fill{forms ? "fill of an empty base from the window: all forms"
                       : "fill of an empty base from the window: headwords"};
        fill.ours = ms;
        fill.target = forms ? "<= 3 s" : "<= 0.5 s";
        fill.met = ms <= (forms ? 3000 : 500);
        char note[160];
        std::snprintf(note, sizeof note,
                      "window start to end box, CPU time %.0f ms; base file %.1f MiB", cpu,
                      base_bytes / (1024.0 * 1024.0));
        fill.note = note;
        rows_.push_back(fill);
        Row memory{forms ? "fill, all forms: peak memory above the window shown"
                         : "fill, headwords: peak memory above the window shown"};
        memory.unit = "MiB";
        memory.ours = (peak_kib - start_kib) / 1024.0;
        const double limit = 2 * base_bytes / (1024.0 * 1024.0);
        std::snprintf(note, sizeof note, "<= 2 x base = %.1f MiB", limit);
        memory.target = note;
        memory.met = memory.ours <= limit;
        std::snprintf(note, sizeof note, "process peak %.1f MiB, window shown %.1f MiB",
                      peak_kib / 1024.0, start_kib / 1024.0);
        memory.note = note;
        rows_.push_back(memory);
    }
}

void Bench::print_table() const {
    std::printf(
        "| work | ours | peer | ratio | target | met? | results (ours / grep) and checks |\n");
    std::printf("|---|---:|---:|---:|---|---|---|\n");
    auto num = [](double v, const std::string& unit) {
        if (std::isnan(v)) return std::string("—");
        char buf[64];
        std::snprintf(buf, sizeof buf, v < 10 ? "%.2f %s" : "%.1f %s", v, unit.c_str());
        return std::string(buf);
    };
    for (const Row& r : rows_) {
        std::string ratio = "—";
        if (!std::isnan(r.ours) && !std::isnan(r.peer) && r.peer > 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", r.ours / r.peer);
            ratio = buf;
        }
        const char* met = !r.met ? "" : *r.met ? "yes" : "**NO**";
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", r.work.c_str(),
                    num(r.ours, r.unit).c_str(), num(r.peer, r.unit).c_str(), ratio.c_str(),
                    r.target.empty() ? "—" : r.target.c_str(), met, r.note.c_str());
    }
}

// The rows that need no window of this process: the peers, litomer-cli, the
// phrase search, the base's check, the other imports and the dictionary fill.
int Bench::run() {
    list_ = fs::absolute(list_).string();
    if (!fs::is_regular_file(list_)) {
        std::fprintf(stderr, "litomer_bench: no word list %s\n", list_.c_str());
        return 2;
    }
    ui::Application->setBoxHook(&boxes_);
    const fs::path home = fs::current_path();
    try {
        start_fresh();
        note_memory("empty start");
        import_list();
        note_memory("import");
        if (import_only_) {
            form_.reset();
            state_.reset();
            check_base();
            import_utf8_list();
            import_on_busy_cores();
        } else {
            run_after_import();
        }
    } catch (const Exception& e) {
        fail("error: " + cp1251_to_utf8(e.message()));
    } catch (const std::exception& e) {
        fail(std::string("error: ") + e.what());
    }
    return report(home);
}

// Every row after the import's, in turn.
void Bench::run_after_import() {
    restart();
    note_memory("start-up");
    if (!grammar_only_) fresh_start();
    searches();  // also sets up the query that the grammar page's row clicks
    note_memory("searches");
    if (!grammar_only_) add_one_word();
    if (!grammar_only_) memory();
    // After the memory row: its lookup of every word maps the whole dictionary.
    grammar_rows();
    note_memory("grammar");
    form_.reset();
    state_.reset();
    if (grammar_only_) return;
    peers();
    cli_rows();
    phrase_rows();
    check_base();
    import_utf8_list();
    import_on_busy_cores();
    dictionary_rows();
}

int Bench::report(const fs::path& home) {
    form_.reset();
    state_.reset();
    fs::current_path(home);
    if (!dir_.empty()) fs::remove_all(dir_);

    std::printf("Litomer bench: %s (%ju bytes), %s\n\n", list_.c_str(),
                static_cast<uintmax_t>(fs::file_size(list_)),
                quick_ ? "one run each" : "median of 3 runs");
    print_table();
    std::printf("\nMemory after each step (now/peak MiB): %s\n", memory_steps_.c_str());
    if (!long_pauses_.empty()) {
        std::printf("\nImport pauses over 100 ms (began at, lasted):");
        for (const auto& [at, ms] : long_pauses_) std::printf(" %.0f ms: %.0f ms;", at, ms);
        std::printf("\n");
    }
    if (failed_) std::printf("\nSOME CHECKS FAILED (see above)\n");
    return failed_ ? 1 : 0;
}

}  // namespace
}  // namespace litomer::bench

namespace {

// The child of Bench::fresh_start: the program's start on base, up to its
// window shown; then "ready" on the standard output and an end at once (what
// follows is no part of a start-up).
int window_start(int argc, char** argv, const std::string& base) {
    using namespace litomer;
    QApplication app(argc, argv);
    set_up_application();
    bench::Boxes boxes;  // a box would wait for a click that never comes
    ui::Application->setBoxHook(&boxes);
    AppState state(base);
    state.grammar_path = grammar::grammar_file_for(fs::read_symlink("/proc/self/exe").string());
    TForm1 form(state);
    form.Show();
    QCoreApplication::processEvents();
    if (!boxes.errors.empty()) {
        std::printf("error box: %s\n", cp1251_to_utf8(boxes.errors.front()).c_str());
        std::fflush(stdout);
        std::_Exit(2);
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

// The child of Bench::dictionary_rows: a first start in folder, then the
// fill from the system's Russian dictionary (forms or headwords) that the
// start-up's offer runs, timed from the window's creation to the fill's end
// box. The offer is answered "nothing" and the fill then run by hand, so
// that the memory of the window shown is taken before it begins. Prints
// "ms cpu_ms peak_kib shown_kib base_bytes": the process's CPU time over the
// same span (the wall time suffers from a busy machine, this less), its peak
// memory, and its memory with the window shown.
int dictionary_fill(int argc, char** argv, const std::string& choice, const std::string& folder) {
    using namespace litomer;
    QApplication app(argc, argv);
    set_up_application();
    bench::Boxes boxes;
    ui::Application->setBoxHook(&boxes);
    const auto files = lexicon::find_dictionary("ru_RU", lexicon::DictionaryEnvironment::current());
    if (!files) {
        std::printf("no ru_RU dictionary\n");
        std::fflush(stdout);
        std::_Exit(2);
    }
    auto cpu_ms = [] {
        rusage u{};
        ::getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    };
    const auto t0 = Clock::now();
    const double cpu0 = cpu_ms();
    AppState state((fs::path(folder) / "litomer.INI").string());
    TForm1 form(state);
    form.Show();
    QCoreApplication::processEvents();
    const long shown_kib = bench::rss_kib();
    form.FillFromDictionary(
        choice == "forms" ? lexicon::WordChoice::kForms : lexicon::WordChoice::kHeadwords, *files);
    const double ms = bench::ms_between(t0, Clock::now());
    const double cpu = cpu_ms() - cpu0;
    const std::string done = utf8_to_cp1251("Заливка слов из словаря выполнена");
    if (!boxes.errors.empty() || boxes.messages.empty() || boxes.messages.back() != done) {
        std::printf("no end box: %s\n",
                    boxes.errors.empty() ? "" : cp1251_to_utf8(boxes.errors.front()).c_str());
        std::fflush(stdout);
        std::_Exit(2);
    }
    std::printf("%.1f %.1f %ld %ld %ju\n", ms, cpu, bench::own_peak_kib(), shown_kib,
                static_cast<uintmax_t>(fs::file_size(fs::path(folder) / "litomer.INI")));
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 3 && std::string(argv[1]) == "--window-start")
        return window_start(argc, argv, argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--dictionary-fill")
        return dictionary_fill(argc, argv, argv[2], argv[3]);
    std::string list;
    bool quick = false, grammar_only = false, import_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick")
            quick = true;
        else if (arg == "--grammar")
            grammar_only = true;
        else if (arg == "--import")
            import_only = true;
        else if (list.empty())
            list = arg;
        else
            list = "";
    }
    if (list.empty()) {
        std::fprintf(stderr, "usage: litomer_bench WORDLIST [--quick] [--grammar | --import]\n");
        return 2;
    }
    QApplication app(argc, argv);
    litomer::set_up_application();
    return litomer::bench::Bench(list, quick, grammar_only, import_only).run();
}
