// Program entry: the application object, the shared state, the main window.
#include <QApplication>
#include <exception>

#include "app/AppState.h"
#include "app/ApplicationSetup.h"
#include "app/TForm1.h"
#include "base/BaseLocation.h"
#include "grammar/GrammarLocation.h"
#include "text/Text.h"
#include "ui/TApplication.h"

int main(int argc, char** argv) {
    using namespace litomer;
    QApplication qt(argc, argv);
    set_up_application();
    try {
        // The word base lies beside the executable, named after it, unless
        // an installed program cannot write there (base/BaseLocation.h).
        const QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
        const std::string exe_path(exe.constData(), exe.size());
        AppState state(locate_base(exe_path));
        // The grammar dictionary lies in share/litomer beside the executable's folder.
        state.grammar_path = grammar::grammar_file_for(exe_path);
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
