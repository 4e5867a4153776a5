// JSON for the programs and the page.
#pragma once

#include <string>
#include <string_view>

#include "zqd/diagnostic.hpp"

namespace zqd {

// A diagnostic as a JSON object: severity, code, message, part (its letter,
// "every part", or null), label (part_label's), line, first_column and
// last_column.
std::string diagnostic_json(const Diagnostic& diagnostic);

// A JSON string of the text: quotes, backslashes and control bytes escaped,
// and any byte that is no valid UTF-8 written as U+FFFD, so that a document
// stays valid whatever a source holds.
std::string json_string(std::string_view text);

}  // namespace zqd
