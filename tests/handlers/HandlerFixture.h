// A started TForm1 on a fresh base in a temporary folder, with helpers to
// read what the window shows and to post a click that the next run's first
// pump delivers, as a user's click during the run would arrive.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <fstream>
#include <iterator>

#include "app/TForm1.h"
#include "support/BoxRecorder.h"
#include "tests/app/Form1Fixture.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer::test {

using Texts = std::vector<std::string>;

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class HandlerFixture : public testing::Test, public Form1Fixture {
  protected:
    void SetUp() override {
        start_program();
        boxes().clear();
        ui::Application->setClipboardText(std::string());
    }

    TForm1& f() { return form(); }
    const std::string& panel(int i) { return f().StatusBar1.Panels(i).Text(); }
    Texts memo5() { return f().Memo5.Lines().strings(); }

    // Queues a click on button; it lands at the next processing of events.
    void post_click(TButton& button) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&button] { button.Click(); }, Qt::QueuedConnection);
    }

    // Adds words as a user typing them into the word field would.
    void add_words(std::initializer_list<const char*> words) {
        for (const char* w : words) {
            f().Edit1.setText(utf8_to_cp1251(w));
            f().Button3.Click();
        }
    }

    void expect_idle_after_stop(TButton& button, const std::string& idle_caption) {
        EXPECT_FALSE(state().running);
        EXPECT_TRUE(memo5().empty());
        EXPECT_EQ(panel(1), "---");
        EXPECT_EQ(button.Caption(), idle_caption);
        for (TButton* b : {&f().Button2, &f().Button4, &f().Button5, &f().Button6, &f().Button28})
            EXPECT_TRUE(b->Enabled());
    }
};

}  // namespace litomer::test
