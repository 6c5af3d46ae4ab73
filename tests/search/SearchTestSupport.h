// What the engine tests share: a run context that records what a search
// shows and can stop it at a chosen pump, and small word bases in a
// temporary folder.
#pragma once

#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "base/LetterKey.h"
#include "base/WordBase.h"
#include "search/RunContext.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"
#include "text/WordList.h"

namespace litomer::test {

// Records every progress text and found word (as UTF-8, so failures read
// well); clears the running flag at the stop_at-th pump, calling on_stop then
// (a stop click presents and empties the result list at that moment).
class RecordingContext : public RunContext {
  public:
    int stop_at = 0;  // 0: never
    int pumps = 0;
    bool flag = true;
    std::function<void()> on_stop;
    std::vector<std::string> texts;
    std::vector<std::string> found_words;

    void pump() override {
        ++pumps;
        if (pumps == stop_at) {
            flag = false;
            if (on_stop) on_stop();
        }
    }
    bool running() const override { return flag; }
    void progress(const std::string& text) override { texts.push_back(cp1251_to_utf8(text)); }
    void found(std::string_view word) override { found_words.push_back(cp1251_to_utf8(word)); }
};

inline std::vector<std::string> to_utf8(const std::vector<std::string>& cp1251) {
    std::vector<std::string> out;
    for (const auto& s : cp1251) out.push_back(cp1251_to_utf8(s));
    return out;
}
inline std::vector<std::string> to_utf8(const WordList& cp1251) {
    std::vector<std::string> out;
    for (std::string_view s : cp1251) out.push_back(cp1251_to_utf8(s));
    return out;
}

using Words = std::vector<std::string>;

// One bucket section of a hand-made base: its name and its entries, each
// entry given as the words of its value ("ЛЕТО|ТЕЛО", UTF-8); the key is the
// letter key of the first word.
struct Section {
    std::string name;
    std::vector<std::string> entries;
};

// A word base file in a temporary folder, written from the sections given
// (after an about section), with its IniFile and WordBase.
class SmallBase {
  public:
    explicit SmallBase(std::initializer_list<Section> sections, int longest = 0)
        : SmallBase(std::vector<Section>(sections), longest) {}
    explicit SmallBase(const std::vector<Section>& sections, int longest = 0) {
        std::string text = "[0_0]\r\nabout=x\r\nlanguage=y\r\n";
        for (const Section& s : sections) {
            text += "[" + s.name + "]\r\n";
            for (const std::string& value : s.entries) {
                std::string v = utf8_to_cp1251(value);
                text += letter_key(v.substr(0, v.find('|'))) + "=" + v + "\r\n";
            }
        }
        write_bytes(path, text);
        base.set_longest_length(longest);
    }

    TempDir dir;
    std::string path = dir.file("litomer.INI");
    IniFile ini{path};
    WordBase base{ini};
};

// A text shown twice in a row would be a wasted repaint of the same text.
inline void expect_no_repeats(const std::vector<std::string>& texts) {
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_NE(texts[i], texts[i - 1]) << "repeated at " << i;
}

}  // namespace litomer::test
