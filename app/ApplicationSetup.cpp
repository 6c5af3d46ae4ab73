#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QIcon>

#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

void set_up_application() {
    using namespace litomer::literals;
    // The task bar matches the window with its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LITOMER_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" LITOMER_APP_ID ".png")));
    ui::Application->Initialize();
    ui::Application->setTitle("Литомер"_w);
}

}  // namespace litomer
