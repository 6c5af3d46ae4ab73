// Program entry: the application object, the shared state, the main window.
#include <QApplication>
#include <exception>

#include "app/AppState.h"
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

int main(int argc, char** argv) {
    using namespace litomer;
    using namespace litomer::literals;
    QApplication qt(argc, argv);
    ui::Application->Initialize();
    ui::Application->setTitle("Литомер"_w);
    try {
        // The word base lies beside the executable, named after it.
        const QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
        AppState state(ChangeFileExt(std::string(exe.constData(), exe.size()), ".INI"));
        TForm1 form(state);
        form.Show();
        ui::Application->Run();
    } catch (const Exception& e) {
        ui::Application->ShowException(e.message());
    } catch (...) {
        ui::Application->ShowException(std::string());
    }
    return 0;
}
