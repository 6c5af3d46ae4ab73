// Draws the main window, as it stands after start-up on a fresh base, into a
// PNG file: form_screenshot OUT.png [PAGE [GRAMMAR_FILE]] (PAGE 0..4 picks the
// query page; the grammar page has its dictionary when GRAMMAR_FILE is given).
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/AppState.h"
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace {
class PrintBoxes : public litomer::ui::BoxHook {
    void message(const std::string& t) override {
        std::printf("message: %s\n", litomer::cp1251_to_utf8(t).c_str());
    }
    void error(const std::string& t) override {
        std::printf("error: %s\n", litomer::cp1251_to_utf8(t).c_str());
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: form_screenshot OUT.png [PAGE]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    using namespace litomer;
    ui::Application->Initialize();
    ui::Application->setTitle(utf8_to_cp1251("Литомер"));
    PrintBoxes boxes;
    ui::Application->setBoxHook(&boxes);

    QTemporaryDir dir;
    AppState state(QDir(dir.path()).filePath("litomer.INI").toStdString());
    if (argc > 3) state.grammar_path = argv[3];
    TForm1 form(state);
    if (argc > 2) {
        TTabSheet* pages[] = {&form.TabSheet1, &form.TabSheet2, &form.TabSheet3, &form.TabSheet4,
                              &form.TabSheet5};
        form.PageControl1.setActivePage(*pages[std::atoi(argv[2]) % 5]);
    }
    form.Show();
    QCoreApplication::processEvents();
    const bool saved = form.widget()->grab().save(QString::fromLocal8Bit(argv[1]));
    return saved ? 0 : 1;
}
