// Every caption of the window fits the room its control gives it, in the
// fonts the window picks on this machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "tests/app/Form1Fixture.h"
#include "text/Text.h"

namespace litomer {
namespace {

using namespace litomer::literals;

std::string name_of(const QWidget* w) {
    return w->objectName().toStdString();
}

// The caption as drawn: a "&" marks the accelerator and is not shown.
QString drawn(QString text) {
    return text.remove(QRegularExpression("&(?!&)"));
}

// Where the text of a check box goes, and whether its ink stays inside the
// box from top to bottom (a 11 px high box with a 12 px font is tight).
void check_box_fits(QCheckBox* c, std::vector<std::string>& faults) {
    QStyleOptionButton opt;
    opt.initFrom(c);
    opt.text = c->text();
    const QRect room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    const QFontMetrics fm(c->font());
    const int need = fm.horizontalAdvance(drawn(c->text()));
    if (need > room.width()) {
        faults.push_back(name_of(c) + ": " + std::to_string(need) + " px of text in " +
                         std::to_string(room.width()));
    }
    // Text is centred as a line of fm.height(); its ink is tighter.
    const int line_top = room.top() + (room.height() - fm.height()) / 2;
    const QRect ink = fm.tightBoundingRect(drawn(c->text()));
    const int ink_top = line_top + fm.ascent() + ink.top();
    int ink_bottom = line_top + fm.ascent() + ink.bottom();
    if (c->font().underline()) {
        ink_bottom = std::max(ink_bottom, line_top + fm.ascent() + fm.underlinePos());
    }
    if (ink_top < 0 || ink_bottom > c->height() - 1) {
        faults.push_back(name_of(c) + ": ink rows " + std::to_string(ink_top) + ".." +
                         std::to_string(ink_bottom) + " outside a box of height " +
                         std::to_string(c->height()));
    }
}

void button_fits(QPushButton* b, std::vector<std::string>& faults) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    const int need = QFontMetrics(b->font()).horizontalAdvance(drawn(b->text()));
    if (need > room.width()) {
        faults.push_back(name_of(b) + ": " + std::to_string(need) + " px of text in " +
                         std::to_string(room.width()));
    }
}

void label_fits(QLabel* l, std::vector<std::string>& faults) {
    const QFontMetrics fm(l->font());
    const int need = fm.horizontalAdvance(l->text()) + 2 * l->margin();
    if (need > l->width()) {
        faults.push_back(name_of(l) + ": " + std::to_string(need) + " px of text in " +
                         std::to_string(l->width()));
    }
}

QRect group_title(QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = g->alignment();
    opt.lineWidth = 1;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

class CaptionFitTest : public ::testing::Test {
  protected:
    TForm1& shown_form() {
        TForm1& f = fixture_.start_program();
        f.Show();
        QApplication::processEvents();
        return f;
    }
    test::Form1Fixture fixture_;
};

// Catches captions cut at their right end ("авто очистит", the "!" of
// "таких букв в слове нет!", the import button) or at their bottom
// (the 11 px high check boxes).
TEST_F(CaptionFitTest, EveryCaptionFitsItsControl) {
    TForm1& f = shown_form();
    std::vector<std::string> faults;
    int checked = 0;
    for (QCheckBox* c : f.widget()->findChildren<QCheckBox*>()) {
        check_box_fits(c, faults);
        ++checked;
    }
    for (QPushButton* b : f.widget()->findChildren<QPushButton*>()) {
        button_fits(b, faults);
        ++checked;
    }
    for (QLabel* l : f.widget()->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue;
        label_fits(l, faults);
        ++checked;
    }
    for (QGroupBox* g : f.widget()->findChildren<QGroupBox*>()) {
        const QRect title = group_title(g);
        if (title.right() >= g->width()) {
            faults.push_back(name_of(g) + ": title ends at " + std::to_string(title.right()));
        }
        ++checked;
    }
    EXPECT_GT(checked, 60) << "the window's controls were not found";
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Catches the found / not-found / searching indicators drawn over the
// caption of their area.
TEST_F(CaptionFitTest, IndicatorsStayRightOfTheAreaCaptions) {
    TForm1& f = shown_form();
    struct Area {
        ui::TGroupBox* box;
        std::vector<ui::TControl*> indicators;
    } areas[] = {
        {&f.GroupBox4, {&f.Label1, &f.Label2, &f.Label20}},
        {&f.GroupBox5, {&f.Label16, &f.Label17, &f.Label21}},
        {&f.GroupBox7, {&f.Label18, &f.Label19, &f.Label22}},
        {&f.GroupBox6, {&f.Panel4, &f.Panel5, &f.Panel6}},
    };
    for (const Area& a : areas) {
        const QRect title = group_title(static_cast<QGroupBox*>(a.box->widget()));
        for (ui::TControl* ind : a.indicators) {
            // A label's text starts at its left edge; a panel centres it.
            auto* l = static_cast<QLabel*>(ind->widget());
            const int text_width = QFontMetrics(l->font()).horizontalAdvance(l->text());
            const int text_left = (l->alignment() & Qt::AlignHCenter)
                                      ? ind->Left() + (ind->Width() - text_width) / 2
                                      : ind->Left();
            EXPECT_LT(title.right(), text_left)
                << a.box->Name() << " caption ends at " << title.right() << ", " << ind->Name()
                << " text starts at " << text_left;
        }
    }
}

// Catches page tabs squeezed (and their captions cut) when every criterion
// is on and every tab reads "+...!".
TEST_F(CaptionFitTest, PageTabsFitWithTheirLongestCaptions) {
    TForm1& f = shown_form();
    f.TabSheet1.setCaption("+Длина!"_w);
    f.TabSheet2.setCaption("+Позиция!"_w);
    f.TabSheet3.setCaption("+Количество!"_w);
    f.TabSheet4.setCaption("+Грамматика!"_w);
    f.CheckBox13.setChecked(true);  // the switch names its page
    QApplication::processEvents();
    QTabBar* bar = static_cast<QTabWidget*>(f.PageControl1.widget())->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        const int need = QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i));
        EXPECT_GE(bar->tabRect(i).width(), need) << bar->tabText(i).toStdString();
        EXPECT_LE(bar->tabRect(i).right(), f.PageControl1.Width()) << i;
    }
    ASSERT_EQ(bar->count(), 5);
}

// Catches status panel texts cut at the panel's end.
TEST_F(CaptionFitTest, StatusPanelTextsFit) {
    TForm1& f = shown_form();
    const QFontMetrics fm(f.StatusBar1.widget()->font());
    // Each literal made a string first: Clang 14 crashes on a "..."_w literal
    // that initialises a class directly.
    const std::string base = "База: 1181983"_w, errors = "Ошибочник)))))"_w,
                      about = "Программа для работы со словами)"_w;
    const std::vector<std::pair<int, std::string>> texts = {
        {0, base},
        {1, "(3/3)100%"},
        {2, errors},
        {3, about},
    };
    for (const auto& [panel, text] : texts) {
        // The panel draws its text 3 px in from its frame and 4 px short of
        // its end.
        const int room = f.StatusBar1.Panels(panel).Width() - 2 - 3 - 2;
        EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(cp1251_to_utf8(text))), room)
            << cp1251_to_utf8(text);
    }
}

}  // namespace
}  // namespace litomer
