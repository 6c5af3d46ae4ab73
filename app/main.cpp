// Program entry: the application object, the shared state, the main window.
#include <QApplication>
#include <QIcon>
#include <exception>

#include "app/AppState.h"
#include "app/TForm1.h"
#include "base/BaseLocation.h"
#include "text/Text.h"
#include "ui/TApplication.h"

int main(int argc, char** argv) {
    using namespace litomer;
    using namespace litomer::literals;
    QApplication qt(argc, argv);
    // The task bar matches the window with its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LITOMER_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" LITOMER_APP_ID ".png")));
    ui::Application->Initialize();
    ui::Application->setTitle("Литомер"_w);
    try {
        // The word base lies beside the executable, named after it, unless
        // an installed program cannot write there (base/BaseLocation.h).
        const QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
        AppState state(locate_base(std::string(exe.constData(), exe.size())));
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
