// A song's title as text: the title is the raw bytes of the source's first
// line, in whatever encoding its author's editor used, and every text output
// decodes it by the same rule.
#pragma once

#include <string>
#include <string_view>

namespace zqd::text {

// The title in UTF-8: as it is when the whole title is valid UTF-8, else
// decoded as Shift-JIS when the whole title is valid Shift-JIS (glibc's
// SHIFT_JIS, in which 0x5c is the yen sign and 0x7e an overline), else as
// Latin-1, which every byte is. Control characters are kept as they are.
std::string title_text(std::string_view title);

}  // namespace zqd::text
