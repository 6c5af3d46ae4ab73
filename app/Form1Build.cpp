/*
 * Gives recurring controls of the window one common look, so that the search areas, query pages
 * and adding area match. Each helper changes a control the caller has already created with put,
 * and sets only captions, hints, fonts, colours, ranges and visibility; placing the control and
 * attaching its handlers stay with the caller. Most fonts come from font, which the helpers call
 * with their own size, weight and colour.
 */
#include "app/Form1Build.h"

#include "text/Text.h"

namespace litomer::form1 {

using namespace litomer::literals;
using namespace litomer::ui;

namespace {
constexpr TColor kOrange{255, 128, 0};
}

TFont font(int px, bool bold, TColor color) {
    TFont f;
    // Height, weight and colour are all that is set; the typeface and the italic flag keep the
    // defaults of TFont.
    f.Height = px;
    f.Bold = bold;
    f.Color = color;
    return f;
}

std::string import_caption() {
    return "Загрузить из файла \"add.ini\" список слов"_w;
}

void help_button(TBitBtn& b) {
    b.setCaption("&?");
    b.setHint("Справка"_w);
    b.setFont(font(12, true, clGreen));
}

void auto_clear_box(TCheckBox& c) {
    c.setCaption("авто очиститка "_w);
    c.setHint("Автоматически очищать поле ввода"_w);
}

void found_label(TLabel& l) {
    l.setCaption("нашел"_w);
    l.setHint("маргало)))"_w);
    l.setFont(font(12, true, clGreen));
    l.setVisible(false);
}

void not_found_label(TLabel& l) {
    l.setCaption("нету"_w);
    l.setHint("маргало)))"_w);
    l.setFont(font(12, true, clRed));
    l.setVisible(false);
}

void searching_label(TLabel& l) {
    l.setCaption("идет поиск"_w);
    l.setFont(font(12, false, clNavy));
    l.setVisible(false);
}

void found_panel(TPanel& p) {
    p.setCaption("нашел"_w);
    p.setFont(font(12, true, clGreen));
    p.setVisible(false);
}

void not_found_panel(TPanel& p) {
    p.setCaption("нету"_w);
    p.setFont(font(12, true, clRed));
    p.setVisible(false);
}

void searching_panel(TPanel& p) {
    p.setCaption("идет поиск"_w);
    p.setFont(font(12, false, clNavy));
    p.setVisible(false);
}

void search_field(TEdit& e) {
    e.setFont(font(12, true, clMaroon));
    e.setColor(clWhite);
}

void plus_button(TButton& b) {
    b.setCaption("+");
    b.setHint("Добавить в список"_w);
    b.setFont(font(15));
}

void minus_button(TButton& b) {
    b.setCaption("-");
    b.setHint("Убрать из списка"_w);
    // The typeface and the slant are no parameters of font, so they are changed on a copy before
    // it is handed over.
    TFont f = font(15, true);
    f.Name = "System";
    f.Italic = true;
    b.setFont(f);
}

void criteria_list(TMemo& m) {
    // Typing cannot change the list; entries are meant to come and go through the plus and minus
    // buttons.
    m.setReadOnly(true);
    m.setScrollBars(TScrollStyle::ssVertical);
    m.setHint("Список позиций"_w);
    m.Clear();
}

void criterion_switch(TCheckBox& c) {
    c.setColor(kOrange);
}

void range_spin(TCSpinEdit& s, int min_value) {
    // The limits go in before the value, and 1 fits both minimums in use, 0 and 1. Callers attach
    // OnChange after this call, so these settings cannot reach their handlers.
    s.setMinValue(min_value);
    s.setMaxValue(999);
    s.setValue(1);
}

}  // namespace litomer::form1
