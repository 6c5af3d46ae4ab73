// The known-letters search.
#include "app/TForm1.h"

namespace litomer {

void TForm1::Button4Click() {}

}  // namespace litomer
