// The query search.
#include "app/TForm1.h"

namespace litomer {

void TForm1::Button28Click() {}

}  // namespace litomer
