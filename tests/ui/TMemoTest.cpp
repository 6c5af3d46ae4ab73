#include "support/Cp1251Printer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <string>

#include "support/TypeText.h"
#include "text/Text.h"
#include "ui/QtText.h"
#include "ui/TEdit.h"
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

// Catches wrapping that breaks a long line into several lines of the text, and
// a field that does not wrap at all.
TEST_F(TMemoTest, WordWrapDoesNotSplitLines) {
    const std::string long_line = "очень длинная строка, которая не влезет в узкое поле"_w;
    form.Show();
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapped" : "unwrapped");
        memo.setWordWrap(wrap);
        memo.setLines({long_line, "два"_w});
        QCoreApplication::processEvents();
        EXPECT_EQ(memo.Lines(), (Lines{long_line, "два"_w}));
        EXPECT_EQ(memo.LineCount(), 2);
        EXPECT_EQ(widget()->blockCount(), 2);
        // On the screen the long line takes several rows only when wrapped.
        const QTextLayout* shown = widget()->document()->firstBlock().layout();
        if (wrap) {
            EXPECT_GT(shown->lineCount(), 2);
        } else {
            EXPECT_EQ(shown->lineCount(), 1);
        }
        EXPECT_EQ(widget()->document()->lastBlock().layout()->lineCount(), 1);
    }
}

// Catches typed text read back by its wrapped rows, or with the Enter keys lost.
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

// Catches a line break kind that is not split, or a break at the end taken as an
// extra line.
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

// Catches Text with a break after the last line, or LinesText without one.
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

// Catches changes drawn at once (one widget update for each) or dropped when
// several come before the window processes its events.
TEST_F(TMemoTest, ChangesReachTheWidgetOnceWhenEventsAreProcessed) {
    memo.setLines({"старое"_w});
    memo.setLines({"a", "b"});
    memo.AppendLine("c");
    EXPECT_EQ(widget()->toPlainText(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString("a\nb\nc"));
    EXPECT_EQ(memo.Lines(), (Lines{"a", "b", "c"}));
}

// Catches lines given back without their room, or a memo that still holds
// or shows them once they are taken.
TEST_F(TMemoTest, TakenLinesLeaveTheMemoEmptyAndKeepTheirRoom) {
    WordList lines{"a", "b"};
    lines.reserve(1000, 8000);
    memo.setLines(std::move(lines));
    QCoreApplication::processEvents();
    WordList taken = memo.TakeLines();
    EXPECT_EQ(taken, (Lines{"a", "b"}));
    EXPECT_GE(taken.capacity(), 1000u);
    EXPECT_GE(taken.text_capacity(), 8000u);
    EXPECT_EQ(memo.LineCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString());
}

// Catches appended lines lost, doubled or out of order in the widget.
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

// Catches a typed change that Lines does not see, and appended lines lost or
// misplaced when the user types before they are shown.
TEST_F(TMemoTest, UserEditsAreReadBack) {
    memo.setLines({"a", "b"});
    QCoreApplication::processEvents();
    QTextCursor end = widget()->textCursor();
    end.movePosition(QTextCursor::End);
    widget()->setTextCursor(end);
    QTest::keyClicks(widget(), "c");
    EXPECT_EQ(memo.Lines(), (Lines{"a", "bc"}));

    // A line appended by code and not shown yet follows what the user typed.
    memo.AppendLine("d");
    QCoreApplication::processEvents();
    memo.AppendLine("e");
    end.movePosition(QTextCursor::End);
    widget()->setTextCursor(end);
    QTest::keyClicks(widget(), "x");
    EXPECT_EQ(memo.Lines(), (Lines{"a", "bc", "dx", "e"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(widget()->toPlainText(), QString("a\nbc\ndx\ne"));
    EXPECT_EQ(memo.Lines(), (Lines{"a", "bc", "dx", "e"}));
}

// Catches a read-only field that takes typing.
TEST_F(TMemoTest, ReadOnlyRefusesTyping) {
    memo.setReadOnly(true);
    memo.setLines({"x"});
    QCoreApplication::processEvents();
    QTest::keyClicks(widget(), "yz");
    EXPECT_EQ(memo.Lines(), (Lines{"x"}));
}

// Catches a memo that takes Tab as a character (a word with a tab in it would
// be added) instead of moving the focus as a standard memo does.
TEST_F(TMemoTest, TabMovesTheFocusAndNeverEntersTheText) {
    TEdit next;
    next.create(form, "Next");
    next.setBounds(0, 110, 60, 20);
    TEdit last;
    last.create(form, "Last");
    last.setBounds(0, 140, 60, 20);
    form.Show();
    QApplication::setActiveWindow(form.widget());
    Lines long_list(3000, "слово"_w);
    for (const Lines& lines : {Lines{"один"_w}, long_list}) {
        SCOPED_TRACE(lines.size());
        memo.setWordWrap(lines.size() < 2000);
        memo.setLines(lines);
        QCoreApplication::processEvents();
        widget()->setFocus();
        QTest::keyClick(widget(), Qt::Key_End);
        QTest::keyClick(widget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next.widget());
        widget()->setFocus();
        QTest::keyClick(widget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), last.widget());
        widget()->setFocus();
        QTest::keyClick(widget(), Qt::Key_Tab, Qt::ControlModifier);
        test::type_text(widget(), "\t");
        EXPECT_EQ(memo.Lines(), lines);
    }
}

// A result list too long to load into the editor at once, beside a plain
// editor with the same settings and the same text: the memo must look and
// act as that editor does.
class TMemoLongListTest : public TMemoTest {
  protected:
    void SetUp() override {
        TMemoTest::SetUp();
        memo.setBounds(0, 0, 209, 132);
        TFont font;
        font.Height = 12;
        font.Bold = true;
        font.Color = clBlue;
        memo.setFont(font);
        memo.setColor({243, 243, 252});
        memo.setWordWrap(false);
        memo.setScrollBars(TScrollStyle::ssVertical);
        reference = new QPlainTextEdit(form.widget());
        reference->setGeometry(220, 0, 209, 132);
        reference->setFont(widget()->font());
        reference->setPalette(widget()->palette());
        reference->setLineWrapMode(QPlainTextEdit::NoWrap);
        reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Carets blink and follow the focus: leave them out of the pictures.
        widget()->setCursorWidth(0);
        reference->setCursorWidth(0);
        form.Show();
    }

    static Lines numbered(int n) {
        Lines lines;
        for (int i = 0; i < n; ++i) {
            lines.push_back("слово "_w + std::to_string(i) +
                            (i % 7 ? ""_w : " и очень длинный хвост"_w));
        }
        return lines;
    }
    static QString joined(const Lines& lines) {
        QStringList list;
        for (const std::string& l : lines) list << to_qstring(l);
        return list.join(u'\n');
    }
    // Puts lines into the memo and the reference.
    void show(const Lines& lines) {
        memo.setLines(lines);
        reference->setPlainText(joined(lines));
        QCoreApplication::processEvents();
    }
    void keys(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(widget(), key, mods);
        QTest::keyClick(reference, key, mods);
    }
    // Clicks both at the middle of the given line, left of its text.
    void click_line(int line) {
        QTextCursor at(reference->document()->findBlockByNumber(line));
        const QPoint in_view(1, reference->cursorRect(at).center().y());
        const QPoint p = reference->viewport()->mapTo(reference, in_view);
        QWidget* target = widget()->childAt(p);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget(), p));
        QTest::mouseClick(reference->viewport(), Qt::LeftButton, {}, in_view);
    }
    void expect_same_view(const char* where) {
        QCoreApplication::processEvents();
        const QImage shown = widget()->grab().toImage();
        const QImage expected = reference->grab().toImage();
        EXPECT_TRUE(shown == expected) << where;
    }
    QString clipboard() const { return QApplication::clipboard()->text(); }

    QPlainTextEdit* reference = nullptr;
};

// Catches a light view that looks different from the editor (font, margins,
// scrolling, caret keys, selection) or that loads the editor to show a list.
TEST_F(TMemoLongListTest, ShowsTheLinesAsTheEditorWould) {
    const Lines lines = numbered(5000);
    show(lines);
    // Shown without loading the editor.
    EXPECT_TRUE(widget()->toPlainText().isEmpty());
    EXPECT_EQ(memo.Lines(), lines);
    EXPECT_EQ(memo.LineCount(), 5000);
    expect_same_view("top");
    keys(Qt::Key_End, Qt::ControlModifier);
    expect_same_view("end");
    for (int i = 0; i < 12; ++i) keys(Qt::Key_Up);
    expect_same_view("up past the top of the view");
    keys(Qt::Key_Home, Qt::ControlModifier);
    keys(Qt::Key_Down, Qt::ShiftModifier);
    keys(Qt::Key_End, Qt::ShiftModifier);
    expect_same_view("a selection");
    EXPECT_EQ(memo.Lines(), lines);
    EXPECT_TRUE(widget()->toPlainText().isEmpty());
}

// Catches a copy from the light view that misses lines or line breaks, or a
// double-click that does not reach the handler.
TEST_F(TMemoLongListTest, SelectAllAndCopyTakeTheWholeList) {
    const Lines lines = numbered(3000);
    show(lines);
    QApplication::clipboard()->clear();
    keys(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), joined(lines));
    expect_same_view("all selected");

    // A part selected with the keys copies just that part.
    keys(Qt::Key_Home, Qt::ControlModifier);
    keys(Qt::Key_Down);
    keys(Qt::Key_Right, Qt::ShiftModifier);
    keys(Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(widget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), reference->textCursor().selectedText().replace(QChar(0x2029), u'\n'));
    EXPECT_EQ(clipboard(), to_qstring(lines[1]) + u'\n' + to_qstring(lines[2]).left(1));

    // Double-click runs the handler, which selects everything.
    int clicks = 0;
    memo.OnDblClick = [&] {
        ++clicks;
        memo.SelectAll();
    };
    QWidget* view = widget()->childAt(40, 40);
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->mapFrom(widget(), QPoint(40, 40)));
    EXPECT_EQ(clicks, 1);
    QApplication::clipboard()->clear();
    QTest::keyClick(widget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), joined(lines));
    EXPECT_EQ(memo.Lines(), lines);
}

// Catches typing into a long list that is lost, lands at another place than the
// caret, or is undone by the next update.
TEST_F(TMemoLongListTest, TypingIntoALongListEditsIt) {
    Lines lines = numbered(4000);
    show(lines);
    click_line(2);
    test::type_text(widget(), "Ж");
    test::type_text(reference, "Ж");
    lines[2] = "Ж"_w + lines[2];
    EXPECT_EQ(memo.Lines(), lines);
    expect_same_view("typed at a clicked line");

    keys(Qt::Key_End, Qt::ControlModifier);
    keys(Qt::Key_Return);
    test::type_text(widget(), "новое");
    test::type_text(reference, "новое");
    lines.push_back("новое"_w);
    EXPECT_EQ(memo.Lines(), lines);
    EXPECT_TRUE(memo.Text().ends_with("9\r\nновое"_w));
    expect_same_view("typed at the end");
    // What was typed stays until the text is replaced.
    QCoreApplication::processEvents();
    EXPECT_EQ(memo.Lines(), lines);
    memo.setLines(numbered(3));
    EXPECT_EQ(memo.Lines(), numbered(3));
}

// Catches Delete or paste in the light view that does nothing or edits another
// place than the caret's.
TEST_F(TMemoLongListTest, EditingKeysFromTheViewReachTheText) {
    // Delete at the start of a scrolled-to line, and paste.
    Lines lines = numbered(3000);
    show(lines);
    keys(Qt::Key_PageDown);
    keys(Qt::Key_Delete);
    expect_same_view("deleted after a page down");
    lines[static_cast<size_t>(reference->textCursor().blockNumber())].erase(0, 1);
    EXPECT_EQ(memo.Lines(), lines);

    show(lines);
    QApplication::clipboard()->setText(QString::fromUtf8("вставка"));
    keys(Qt::Key_V, Qt::ControlModifier);
    lines[0] = "вставка"_w + lines[0];
    EXPECT_EQ(memo.Lines(), lines);
}

// Catches a read-only long list that takes typing once the view hands over.
TEST_F(TMemoLongListTest, ReadOnlyLongListRefusesTyping) {
    memo.setReadOnly(true);
    const Lines lines = numbered(3000);
    show(lines);
    QTest::keyClicks(widget(), "xy");
    QTest::keyClick(widget(), Qt::Key_Delete);
    EXPECT_EQ(memo.Lines(), lines);
    EXPECT_TRUE(memo.ReadOnly());
}

// Catches appended lines the light view does not show, and a list grown line by
// line past the editor's share that stays in the slow editor.
TEST_F(TMemoLongListTest, AppendedLinesJoinALongList) {
    Lines lines = numbered(5000);
    show(lines);
    memo.AppendLine("конец"_w);
    lines.push_back("конец"_w);
    reference->appendPlainText(QString::fromUtf8("конец"));
    EXPECT_EQ(memo.Lines(), lines);
    keys(Qt::Key_End, Qt::ControlModifier);
    expect_same_view("appended after a long list");

    // Lines appended one by one past the editor's share follow the end.
    memo.Clear();
    reference->clear();
    QCoreApplication::processEvents();
    lines = numbered(2500);
    for (size_t i = 0; i < lines.size(); ++i) {
        memo.AppendLine(lines[i]);
        reference->appendPlainText(to_qstring(lines[i]));
        if (i % 300 == 0) QCoreApplication::processEvents();
    }
    EXPECT_EQ(memo.Lines(), lines);
    expect_same_view("appended one by one");
    EXPECT_TRUE(widget()->toPlainText().isEmpty());
}

// Catches a short list or a wrapped field left in the light view (which neither
// edits in place nor wraps).
TEST_F(TMemoLongListTest, ShortListsAndWrappedFieldsUseTheEditor) {
    show(numbered(5000));
    show(numbered(10));
    EXPECT_EQ(widget()->toPlainText(), joined(numbered(10)));
    expect_same_view("a short list after a long one");

    // The view does not wrap, so a wrapped field keeps a long list in the editor.
    memo.setWordWrap(true);
    show(numbered(3000));
    EXPECT_EQ(widget()->toPlainText(), joined(numbered(3000)));
    EXPECT_EQ(memo.Lines(), numbered(3000));
}

}  // namespace
}  // namespace litomer::ui
