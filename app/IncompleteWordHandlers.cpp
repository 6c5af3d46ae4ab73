// The incomplete-word search.
#include "app/TForm1.h"

namespace litomer {

void TForm1::Button5Click() {}

}  // namespace litomer
