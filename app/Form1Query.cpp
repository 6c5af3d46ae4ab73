// The query search area: its page control, search button and indicators.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// Each sheet has to be created before its page is built, since the page's panel is placed in it;
// the page control in turn comes before the sheets.
void TForm1::build_query() {
    put(GroupBox6, GroupBox2, "GroupBox6", {8, 172, 281, 385}, 1);
    GroupBox6.setCaption("ХЗ-режим или  Искать по Запросу"_w);

    put(PageControl1, GroupBox6, "PageControl1", {8, 16, 265, 321}, 0);
    TabSheet1.create(PageControl1, "TabSheet1");
    TabSheet1.setCaption("Длина"_w);
    TabSheet2.create(PageControl1, "TabSheet2");
    TabSheet2.setCaption("Позиция"_w);
    TabSheet3.create(PageControl1, "TabSheet3");
    TabSheet3.setCaption("Количество"_w);
    TabSheet4.create(PageControl1, "TabSheet4");
    TabSheet4.setCaption("Грамматика"_w);
    build_length_page();
    build_position_page();
    build_count_page();
    // Does more than place controls: it also opens the grammar dictionary, so a file is read while
    // the window is being built.
    build_grammar_page();
    TabSheet5.create(PageControl1, "TabSheet5");
    TabSheet5.setCaption("Из букв"_w);
    build_from_letters_page();
    // The count page is the one open at the start, chosen once all five pages are complete.
    PageControl1.setActivePage(TabSheet3);

    put(Button28, GroupBox6, "Button28", {8, 340, 265, 41}, 1);
    Button28.setCaption("ИСКАТЬ По Х - Запрсу :)"_w);
    Button28.setHint("Начать поиск!"_w);
    Button28.setFont(font(12, true));
    Button28.OnClick = [this] { Button28Click(); };

    // The three panels share one rectangle and start hidden, so only one should be shown at a
    // time. They reach down to 6 + 17 = 23, over the top edge of the page control at 16.
    put(Panel4, GroupBox6, "Panel4", {190, 6, 90, 17});
    found_panel(Panel4);
    put(Panel5, GroupBox6, "Panel5", {190, 6, 90, 17});
    not_found_panel(Panel5);
    put(Panel6, GroupBox6, "Panel6", {190, 6, 90, 17});
    searching_panel(Panel6);
}

}  // namespace litomer
