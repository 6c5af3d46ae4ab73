// Import of the add file.
#include "app/TForm1.h"

namespace litomer {

void TForm1::Button6Click() {}

}  // namespace litomer
