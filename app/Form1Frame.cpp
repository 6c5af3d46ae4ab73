// The window itself, the outer group box, the import button and the status bar.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

namespace {
// The designed outer size is 550 x 622; the frame of the window takes
// 8 pixels at each side and 38 in height, which leaves this client area.
constexpr int kClientWidth = 534;
constexpr int kClientHeight = 584;
}  // namespace

TForm1::TForm1(AppState& s) : state(s) {
    build_frame();
    build_anagram();
    build_query();
    build_adding();
    build_result();
    build_known_letters();
    build_incomplete_word();
    // The import button lies in front of the lower frame of the adding area.
    Button6.BringToFront();
    apply_tab_order();
    OnClose = [this] { FormClose(); };
    ui::Application->dispatch([this] { FormCreate(); });
}

TForm1::~TForm1() {
    destroy_window();
}

void TForm1::build_frame() {
    setCaption("-=ЛИТОМЕР=-"_w);
    setFont(font(11));
    // Its icon is the program's own (set on the application at start), the
    // one of its menu entry.
    setClientSize(kClientWidth, kClientHeight);

    GroupBox2.create(*this, "GroupBox2");
    GroupBox2.setCaption("Поиск"_w);
    GroupBox2.setAlignClient();
    GroupBox2.setBounds(0, 0, kClientWidth, kClientHeight);

    put(Button6, GroupBox2, "Button6", {298, 312, 222, 32}, 6);
    Button6.setCaption(import_caption());
    Button6.setHint(import_caption() + " ");
    Button6.OnClick = [this] { Button6Click(); };

    put(StatusBar1, GroupBox2, "StatusBar1", {2, 563, 530, 19});
    StatusBar1.addPanel(90, "");
    StatusBar1.addPanel(120, "-----");
    StatusBar1.addPanel(120, "Ошибочник)))))"_w);
    StatusBar1.addPanel(200, "Программа для работы со словами)"_w);
    StatusBar1.setAlignBottom();
}

}  // namespace litomer
