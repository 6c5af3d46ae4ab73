// Adding words: one word (Button3) and a typed list (Button1).
#include "app/TForm1.h"

namespace litomer {

void TForm1::Button3Click() {}

void TForm1::Button1Click() {}

}  // namespace litomer
