#include "support/Cp1251Printer.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include "support/TypeText.h"
#include "text/Text.h"
#include "ui/TForm.h"
#include "ui/TMemo.h"

namespace litomer::ui {
namespace {

using namespace litomer::literals;
using Lines = std::vector<std::string>;

class TMemoTest : public testing::Test {
  protected:
    void SetUp() override {
        memo.create(form, "Memo");
        memo.setBounds(0, 0, 60, 100);
    }
    QPlainTextEdit* widget() { return static_cast<QPlainTextEdit*>(memo.widget()); }

    TForm form;
    TMemo memo;
};

TEST_F(TMemoTest, WordWrapDoesNotSplitLines) {
    memo.setWordWrap(true);
    const std::string long_line = "очень длинная строка, которая не влезет в узкое поле"_w;
    memo.setLines({long_line, "два"_w});
    form.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(memo.Lines(), (Lines{long_line, "два"_w}));
    EXPECT_GT(widget()->document()->documentLayout()->documentSize().height(), 2);
}

TEST_F(TMemoTest, TypedTextIsSplitAtLineBreaks) {
    memo.setWordWrap(true);
    memo.Clear();
    widget()->setFocus();
    test::type_text(widget(), "одна строка длиннее ширины");
    QTest::keyClick(widget(), Qt::Key_Return);
    QTest::keyClicks(widget(), "b");
    QTest::keyClick(widget(), Qt::Key_Return);
    EXPECT_EQ(memo.Lines(), (Lines{"одна строка длиннее ширины"_w, "b"}));
    EXPECT_EQ(memo.Text(), "одна строка длиннее ширины\r\nb"_w);
}

TEST_F(TMemoTest, SetTextBreaksAtEveryKindOfLineBreak) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},         {"a", {"a"}},         {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}}, {"a\n\n", {"a", ""}}, {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        memo.setText(c.text);
        EXPECT_EQ(memo.Lines(), c.lines) << c.text;
    }
}

TEST_F(TMemoTest, TextAndLinesText) {
    memo.setLines({"лето"_w, "тело"_w});
    EXPECT_EQ(memo.Text(), "лето\r\nтело"_w);
    EXPECT_EQ(memo.LinesText(), "лето\r\nтело\r\n"_w);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString::fromUtf8("лето\nтело"));
    memo.Clear();
    EXPECT_EQ(memo.LinesText(), "");
    EXPECT_EQ(memo.LineCount(), 0);
}

TEST_F(TMemoTest, ChangesReachTheWidgetOnceWhenEventsAreProcessed) {
    memo.setLines({"старое"_w});
    memo.setLines({"a", "b"});
    memo.AppendLine("c");
    EXPECT_EQ(widget()->toPlainText(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString("a\nb\nc"));
    EXPECT_EQ(memo.Lines(), (Lines{"a", "b", "c"}));
}

TEST_F(TMemoTest, AppendedLinesReachTheWidgetWhenEventsAreProcessed) {
    memo.Clear();
    memo.AppendLine("один"_w);
    memo.AppendLine("два"_w);
    EXPECT_EQ(memo.Lines(), (Lines{"один"_w, "два"_w}));
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString::fromUtf8("один\nдва"));
    memo.AppendLine("три"_w);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString::fromUtf8("один\nдва\nтри"));
    EXPECT_EQ(memo.LineCount(), 3);
}

TEST_F(TMemoTest, UserEditsAreReadBack) {
    memo.setLines({"a", "b"});
    QCoreApplication::processEvents();
    QTextCursor end = widget()->textCursor();
    end.movePosition(QTextCursor::End);
    widget()->setTextCursor(end);
    QTest::keyClicks(widget(), "c");
    EXPECT_EQ(memo.Lines(), (Lines{"a", "bc"}));
}

TEST_F(TMemoTest, ReadOnlyRefusesTyping) {
    memo.setReadOnly(true);
    memo.setLines({"x"});
    QCoreApplication::processEvents();
    QTest::keyClicks(widget(), "yz");
    EXPECT_EQ(memo.Lines(), (Lines{"x"}));
}

}  // namespace
}  // namespace litomer::ui
