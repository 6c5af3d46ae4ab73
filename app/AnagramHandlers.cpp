// The anagram search.
#include "app/TForm1.h"

namespace litomer {

void TForm1::Button2Click() {}

}  // namespace litomer
