/*
 * Compares the main window with its intended design by looking at the Qt widgets behind it as well
 * as at the form's own properties. Each test gets a newly started window on a fresh temporary
 * folder, so page switches and resizes in one test can't reach another. The largest test walks a
 * table, finds each control by its object name and compares place, size, text, tooltip and
 * visibility. The others cover what a table row can't hold: pages, field options, status panels,
 * resizing and tab order. The tests that need a laid-out page or a resize show the window first.
 */
#include "support/Cp1251Printer.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/TForm1.h"
#include "tests/app/Form1Fixture.h"
#include "text/Text.h"

namespace litomer {
namespace {

using namespace litomer::literals;

// The text a widget shows as its caption or content.
QString shown_text(QWidget* w) {
    // The casts try one widget family after another, and qobject_cast gives null on a mismatch, so
    // control falls to the next line.
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    // QAbstractButton covers both push buttons and check boxes. The text comes back with its
    // mnemonic mark, which is why the help buttons are listed as "&?" and not "?".
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    // Lines are joined with \n, so the rows for Memo2 and Memo5 spell their line breaks that way.
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return QString();
}

// One control as designed. left and top are relative to the parent widget, not to the window:
// Button2 at 210, 14 is measured inside its group box. qt_class may name a base class. For spin
// boxes, the tab widget and the status bar text isn't compared and stays "".
struct Row {
    const char* name;
    const char* qt_class;
    int left, top, width, height;
    const char* text;  // UTF-8
    const char* hint;  // UTF-8; "" for none
    bool visible;
};

// A spot check of the window's design, area by area.
const Row kRows[] = {
    {"GroupBox2", "QGroupBox", 0, 0, 534, 584, "Поиск", "", true},
    {"GroupBox4", "QGroupBox", 8, 11, 281, 54, "АНАГРАММА слова", "", true},
    {"GroupBox6", "QGroupBox", 8, 172, 281, 385, "ХЗ-режим или  Искать по Запросу", "", true},
    {"GroupBox3", "QGroupBox", 297, 67, 224, 278, "Добавление списка/слова", "", true},
    {"GroupBox1", "QGroupBox", 296, 344, 225, 165, "Результат поиска", "", true},
    {"GroupBox5", "QGroupBox", 297, 11, 223, 54, "Знаю что есть БУКВЫ", "", true},
    {"GroupBox7", "QGroupBox", 8, 67, 281, 94, "Ввод неполного СЛОВА", "", true},
    {"Button6", "QPushButton", 298, 312, 222, 32, "Загрузить из файла \"add.ini\" список слов",
     "Загрузить из файла \"add.ini\" список слов ", true},
    {"StatusBar1", "QWidget", 2, 563, 530, 19, "", "", true},
    // Anagram search.
    {"Edit2", "QLineEdit", 8, 16, 193, 24, "риепрм", "Поле ввода анаграммы слова", true},
    {"Button2", "QPushButton", 210, 14, 63, 25, "Найти", "Начать поиск!", true},
    {"CheckBox5", "QCheckBox", 8, 37, 97, 15, "авто очиститка ", "Автоматически очищать поле ввода",
     true},
    {"BitBtn7", "QPushButton", 180, 36, 20, 17, "&?", "Справка", true},
    {"Label1", "QLabel", 117, -1, 38, 13, "нашел", "маргало)))", false},
    {"Label2", "QLabel", 117, -1, 27, 13, "нету", "маргало)))", false},
    {"Label20", "QLabel", 117, 0, 56, 13, "идет поиск", "", false},
    // Incomplete-word search.
    {"Edit6", "QLineEdit", 8, 16, 169, 24, "++о+р+м+и+т", "Поле ввода слова с неизвесными буквами",
     true},
    {"Edit7", "QLineEdit", 176, 16, 28, 24, "+", "Символ ХЗ)) ( по умолчанию \".\" точка)", true},
    {"Edit8", "QLineEdit", 8, 64, 265, 21, "", "", true},
    {"CheckBox10", "QCheckBox", 8, 48, 145, 17, "таких букв в слове нет!", "", true},
    {"Label22", "QLabel", 136, 0, 56, 13, "идет поиск", "", false},
    // Query search.
    {"PageControl1", "QTabWidget", 8, 16, 265, 321, "", "", true},
    {"Button28", "QPushButton", 8, 340, 265, 41, "ИСКАТЬ По Х - Запрсу :)", "Начать поиск!", true},
    {"Panel4", "QLabel", 190, 6, 90, 17, "нашел", "", false},
    {"Panel6", "QLabel", 190, 6, 90, 17, "идет поиск", "", false},
    {"CheckBox1", "QCheckBox", 4, 5, 247, 17, "ИСКАТЬ ПО ДЛИНЕ СЛОВ",
     "Включить/выключить опцию поиска по длине слова", true},
    {"GroupBox9", "QGroupBox", 8, 24, 225, 65, "В диапазоне", "", true},
    {"CSpinEdit6", "QAbstractSpinBox", 24, 16, 41, 26, "", "", true},
    {"Button15", "QPushButton", 152, 32, 57, 25, "-", "Убрать из списка", true},
    {"Memo1", "QPlainTextEdit", 8, 104, 239, 185, "", "Список позиций", true},
    {"Edit3", "QLineEdit", 8, 40, 233, 21, "прим", "поле ввода фразы или буквы", true},
    {"CSpinEdit10", "QAbstractSpinBox", 24, 16, 41, 22, "", "от позиции ...", true},
    {"Button20", "QPushButton", 152, 16, 57, 25, "+", "Добавить в список", true},
    {"Memo3", "QPlainTextEdit", 8, 144, 239, 145, "", "Список позиций", true},
    {"CheckBox3", "QCheckBox", 4, 5, 247, 17, "ИСКАТЬ ПО КОЛ-ВУ СОЧЕТАНИЙ/БУКВ",
     "Включить/выключить опцию поиска по количеству определенных букв или сочетаний букв", true},
    {"BitBtn1", "QPushButton", 1, 55, 20, 17, "&?", "Справка", true},
    // Adding words.
    {"Label4", "QLabel", 52, 16, 134, 13, "добавил,есть уже, ашипка", "маргало)))", false},
    {"BitBtn4", "QPushButton", 202, 6, 20, 17, "&?", "Справка", true},
    {"Edit1", "QLineEdit", 8, 32, 201, 24, "пРиМер", "Поле ввода", true},
    {"Button3", "QPushButton", 8, 70, 201, 25, "Добавить в базу", "", true},
    {"Memo2", "QPlainTextEdit", 8, 112, 209, 89,
     "Пример\nсЛова\nнуЖно\nввоДить\nстолбИком\nтипо\nкак\nТУТ", "Поле ввода списка", true},
    {"CheckBox7", "QCheckBox", 8, 203, 97, 11, "авто очиститка ",
     "Автоматически очищать поле ввода", true},
    {"Button1", "QPushButton", 8, 216, 209, 25, "Добавить в базу", "добавление списка слов ", true},
    // Result display.
    {"Memo5", "QPlainTextEdit", 8, 16, 209, 132, "Двойной клик выделит \nвсе",
     "Список с результатами поиска", true},
    {"CheckBox4", "QCheckBox", 8, 150, 185, 11, "скопировать в буфер обмена",
     "Копирует список в буфер обмана)", true},
    {"BitBtn9", "QPushButton", 205, 148, 18, 15, "&?", "Справка", true},
    // Known-letters search.
    {"Edit5", "QLineEdit", 8, 16, 145, 24, "РРеМ", "Поле ввода букв, которые в слове должны быть",
     true},
    {"Button4", "QPushButton", 154, 14, 63, 25, "Найти", "Начать поиск!", true},
    {"Label17", "QLabel", 128, 0, 27, 13, "нету", "маргало)))", false},
};

class TForm1LayoutTest : public testing::Test, public test::Form1Fixture {
  protected:
    void SetUp() override {
        start_program();
        // The layout test reads memo text from the Qt widget and not through the form, so without
        // this step it could look too early.
        QCoreApplication::processEvents();  // memo texts reach their widgets
    }
    // Searches all levels below the window, so a control on a tab page or in a nested group is
    // found by name alone. Gives null when no widget has that name.
    QWidget* find(const char* name) {
        return form().widget()->findChild<QWidget*>(QString::fromLatin1(name));
    }
};

TEST_F(TForm1LayoutTest, ControlsStandAsDesigned) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        QWidget* w = find(r.name);
        // A missing control ends the whole test here, since the checks below dereference w; the
        // rows after it are then not looked at. The EXPECT checks let the remaining rows run.
        ASSERT_NE(w, nullptr);
        // inherits() accepts subclasses too, so "QWidget" for StatusBar1 holds for whatever widget
        // class stands behind it.
        EXPECT_TRUE(w->inherits(r.qt_class)) << w->metaObject()->className();
        EXPECT_EQ(w->x(), r.left);
        EXPECT_EQ(w->y(), r.top);
        // Labels grow to their text, so only their place is fixed.
        const bool grows = std::string(r.name).rfind("Label", 0) == 0;
        if (grows) {
            // The listed width is a lower bound: Label1 passes at 38 pixels or more. Panel4 and
            // Panel6 are QLabel widgets as well, but their names don't start with "Label", so they
            // must match exactly.
            EXPECT_GE(w->width(), r.width);
        } else {
            EXPECT_EQ(w->width(), r.width);
            EXPECT_EQ(w->height(), r.height);
        }
        if (!w->inherits("QAbstractSpinBox") && !w->inherits("QTabWidget") &&
            std::string(r.name) != "StatusBar1") {
            EXPECT_EQ(shown_text(w).toStdString(), r.text);
        }
        EXPECT_EQ(w->toolTip().toStdString(), r.hint);
        // isHidden() reads the widget's own state. isVisible() would also be false for controls on
        // the pages in the back, such as CheckBox1 while TabSheet3 is active.
        EXPECT_EQ(!w->isHidden(), r.visible);
    }
}

TEST_F(TForm1LayoutTest, WindowAndPages) {
    TForm1& f = form();
    EXPECT_EQ(f.Caption(), "-=ЛИТОМЕР=-"_w);
    EXPECT_EQ(f.widget()->width(), 534);
    EXPECT_EQ(f.widget()->height(), 584);
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet3);
    // The cast is unchecked and relies on PageControl1 being backed by a QTabWidget, which its row
    // in the table tests.
    auto* tabs = static_cast<QTabWidget*>(f.PageControl1.widget());
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Длина");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Позиция");
    EXPECT_EQ(tabs->tabText(2).toStdString(), "Количество");
    EXPECT_EQ(tabs->tabText(3).toStdString(), "Грамматика");
    EXPECT_EQ(tabs->tabText(4).toStdString(), "Из букв");
    // Each page's panel fills it.
    f.Show();
    // Pages and panels are paired by index, and the panel numbers have a gap: the fourth and fifth
    // pages hold Panel7 and Panel8.
    TTabSheet* pages[] = {&f.TabSheet1, &f.TabSheet2, &f.TabSheet3, &f.TabSheet4, &f.TabSheet5};
    TPanel* panels[] = {&f.Panel1, &f.Panel2, &f.Panel3, &f.Panel7, &f.Panel8};
    for (int i = 0; i < 5; ++i) {
        f.PageControl1.setActivePage(*pages[i]);
        // Lets Qt lay out the page just brought to the front before its geometry is read.
        QCoreApplication::processEvents();
        // A panel's geometry is in its page's coordinates, so filling the page means equalling
        // rect(), which starts at 0, 0.
        EXPECT_EQ(panels[i]->widget()->geometry(), pages[i]->widget()->rect()) << i;
        // Equal sizes alone could also come from a page that was never laid out. The page control
        // is 265 wide, so a real page has to come out above 250.
        EXPECT_GT(panels[i]->Width(), 250);
    }
}

TEST_F(TForm1LayoutTest, FieldOptions) {
    TForm1& f = form();
    EXPECT_EQ(f.Edit7.MaxLength(), 1);
    for (TMemo* m : {&f.Memo1, &f.Memo3, &f.Memo4}) {
        EXPECT_TRUE(m->ReadOnly()) << m->Name();
        EXPECT_EQ(m->ScrollBars(), ui::TScrollStyle::ssVertical);
        EXPECT_EQ(m->LineCount(), 0);
    }
    EXPECT_FALSE(f.Memo5.ReadOnly());
    EXPECT_FALSE(f.Memo5.WordWrap());
    EXPECT_EQ(f.Memo5.ScrollBars(), ui::TScrollStyle::ssVertical);
    EXPECT_FALSE(f.Memo2.ReadOnly());
    EXPECT_TRUE(f.Memo2.WordWrap());
    EXPECT_EQ(f.Memo2.ScrollBars(), ui::TScrollStyle::ssNone);

    // CheckBox10 is the only box ticked at start.
    for (QCheckBox* c : f.widget()->findChildren<QCheckBox*>()) {
        // Both sides are booleans, so this also fails when CheckBox10 itself is unticked. The
        // search goes through the whole window, including pages in the back.
        EXPECT_EQ(c->isChecked(), c->objectName() == "CheckBox10") << c->objectName().toStdString();
    }
    // Range spin edits: value 1, their minimum; the length pair keeps its
    // hints out of sight.
    struct Spin {
        TCSpinEdit* spin;
        // The minimum is 1 for the length pair and 0 for the other four, which therefore start one
        // above their minimum.
        int min;
    } spins[] = {{&f.CSpinEdit6, 1},  {&f.CSpinEdit7, 1},  {&f.CSpinEdit10, 0},
                 {&f.CSpinEdit11, 0}, {&f.CSpinEdit12, 0}, {&f.CSpinEdit13, 0}};
    for (const Spin& s : spins) {
        EXPECT_EQ(s.spin->Value(), 1) << s.spin->Name();
        EXPECT_EQ(s.spin->MinValue(), s.min) << s.spin->Name();
    }
    // The hint text is set but switched off, which agrees with the empty tooltip in this control's
    // table row.
    EXPECT_EQ(f.CSpinEdit6.Hint(), "искать длинной от ..."_w);
    EXPECT_FALSE(f.CSpinEdit6.ShowHint());
}

TEST_F(TForm1LayoutTest, StatusBarPanels) {
    TForm1& f = form();
    // Must hold before the panels are indexed below.
    ASSERT_EQ(f.StatusBar1.PanelCount(), 4);
    // The widths add up to 530, the designed width of the whole status bar.
    const int widths[] = {90, 120, 120, 200};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.StatusBar1.Panels(i).Width(), widths[i]);
    // Five dashes stand here until a run starts, which puts three in their place. Panel 0 is left
    // out because start-up writes the base's count into it.
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "-----");
    EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "Ошибочник)))))"_w);
    EXPECT_EQ(f.StatusBar1.Panels(3).Text(), "Программа для работы со словами)"_w);
}

TEST_F(TForm1LayoutTest, ResizingMovesOnlyTheStatusBar) {
    TForm1& f = form();
    f.Show();
    // Taken before the resize, as the reference for a group that must stay where it is.
    const QRect query = f.GroupBox6.widget()->geometry();
    f.setClientSize(640, 700);
    EXPECT_EQ(f.GroupBox2.widget()->size(), QSize(640, 700));
    // The bar keeps its height of 19 and a margin of 2 at the left, right and bottom: here top 679
    // and width 636. The same sums at the design size of 534 by 584 give 563 and 530, as in the
    // table.
    EXPECT_EQ(f.StatusBar1.widget()->geometry(), QRect(2, 700 - 2 - 19, 640 - 4, 19));
    EXPECT_EQ(f.GroupBox6.widget()->geometry(), query);
}

TEST_F(TForm1LayoutTest, TabOrderFollowsTheDesign) {
    // Five stretches of the tab order, each giving three links to check. A stretch may cross
    // groups: from BitBtn9 focus goes on to Edit5 in another group box.
    const char* chains[][4] = {
        {"Edit2", "Button2", "CheckBox5", "BitBtn7"}, {"Edit1", "Button3", "Memo2", "Button1"},
        {"Memo5", "CheckBox4", "BitBtn9", "Edit5"},   {"Edit6", "Button5", "CheckBox9", "BitBtn8"},
        {"Edit7", "Edit8", "CheckBox10", "Button6"},
    };
    for (auto& chain : chains) {
        for (int i = 0; i + 1 < 4; ++i) {
            QWidget* w = find(chain[i]);
            // Qt's focus chain also links widgets that take no focus, such as labels, so those are
            // skipped until the next one a user can reach.
            QWidget* next = w->nextInFocusChain();
            while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->objectName().toStdString(), chain[i + 1]) << "after " << chain[i];
        }
    }
}

}  // namespace
}  // namespace litomer
