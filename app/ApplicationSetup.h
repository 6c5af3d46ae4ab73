// What the program sets on the application object before its window is made:
// the name the task bar matches with the menu entry, the icon, the title.
#pragma once

namespace litomer {

// Call once, after the QApplication is made.
void set_up_application();

}  // namespace litomer
