#include "bench/CliPeer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>

#include "bench/GrepPeer.h"
#include "text/Text.h"

namespace litomer::bench {

CliBatch::CliBatch(const std::string& exe, const std::string& base) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const char* argv[] = {exe.c_str(), "--batch", "--base", base.c_str(), nullptr};
        ::execv(exe.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
}

CliBatch::~CliBatch() {
    if (to_ >= 0) ::close(to_);  // the end of its input ends the program
    if (from_ >= 0) ::close(from_);
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
}

bool CliBatch::read_more() {
    for (;;) {
        char buf[1 << 16];
        const ssize_t n = ::read(from_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<size_t>(n));
        return true;
    }
}

double CliBatch::ask(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    const std::string text = line + "\n";
    const auto t0 = std::chrono::steady_clock::now();
    if (::write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("litomer-cli --batch does not take its input");
    // The answer is read whole and split into words only once the clock has
    // stopped: the bench's own copies of a quarter of a million words are no
    // part of the program's time (grep's output is read whole too). It ends
    // with an empty line: a line break at its start, or two in a row.
    size_t scanned = pos_;
    size_t end;  // the line break of the empty line
    for (;;) {
        if (buffer_.size() > pos_ && buffer_[pos_] == '\n') {
            end = pos_;
            break;
        }
        const size_t two = buffer_.find("\n\n", scanned > pos_ ? scanned - 1 : pos_);
        if (two != std::string::npos) {
            end = two + 1;
            break;
        }
        scanned = buffer_.size();
        if (!read_more()) throw std::runtime_error("litomer-cli --batch ended early");
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (size_t at = pos_; at < end;) {
        const size_t nl = buffer_.find('\n', at);
        words.emplace_back(buffer_, at, nl - at);
        at = nl + 1;
    }
    buffer_.erase(0, end + 1);
    pos_ = 0;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

std::string from_letters_regex(const std::string& letters) {
    std::map<char, int> count;
    for (char c : letters) ++count[ansi_lower(c)];
    std::string re = "^";
    std::string any;
    for (const auto& [c, n] : count) {
        // No more of the letter than given.
        re += "(?!(?:.*" + either_case(c) + "){" + std::to_string(n + 1) + "})";
        any += ansi_lower(c);
        if (ansi_upper(c) != c) any += ansi_upper(c);
    }
    return re + "[" + any + "]+$";
}

std::string an_program() {
    for (const char* path : {"/usr/games/an", "/usr/bin/an"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

void write_utf8_list(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) out << cp1251_to_utf8(line) << '\n';
    if (!out) throw std::runtime_error("cannot write " + to);
}

}  // namespace litomer::bench
