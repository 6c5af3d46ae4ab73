/*
 * Chooses the wording by the error's dynamic type, adding the reason of a failed write, or the
 * file and section at fault, to the exception's message.
 */
#include "cli/ErrorText.h"

#include "base/IniFile.h"
#include "cli/OpenBase.h"
#include "cli/Utf8Edge.h"

namespace litomer::cli {

std::string error_text(const Exception& e, OpenBase* base) {
    const auto* write = dynamic_cast<const EIniFileException*>(&e);
    if (write && !write->reason().empty()) return std::string(e.what()) + ": " + write->reason();
    // Without a base, or when it has no bad section, a conversion error keeps its plain message.
    if (base && dynamic_cast<const EConvertError*>(&e) && base->word_base().has_bad_section())
        return base->path() + ": the section [" + to_utf8(base->word_base().bad_section()) +
               "] has no word length before \"_\": " + e.what();
    return e.what();
}

}  // namespace litomer::cli
