/*
 * Builds the benchmarks' source texts in memory from fixed literals and loops, so that repeated
 * calls return equal strings, each a title line and a number line followed by part lines.
 */
#include "inputs.hpp"

namespace zqd::bench {

std::string typical_song() {
  std::string s = "Typical Song\n200\nt150\n";
  for (int bar = 0; bar < 300; ++bar) {
    if (bar % 5 == 0) s += "; bar " + std::to_string(bar) + ", part by part\n";
    for (char part = 'A'; part <= 'J'; ++part) {
      s += part;
      s += bar % 2 ? " o4 l8 v12 c d e+ f g a- b >c<\n" : " l16 [ c e g >c< ]2 r4 &8 !-5\n";
    }
  }
  return s;
}

std::string large_source() {
  const std::string comment = "; a comment line, as long as a line of notes usually is .....\n";
  std::string s = "Large Source\n120\n";
  // The slack past the loop's limit holds the last block's overshoot, about 1 KB, so the string
  // never has to grow.
  s.reserve(20'000'000 + 4096);
  for (int block = 0; s.size() < 20'000'000; ++block) {
    for (int i = 0; i < 15; ++i) s += comment;
    s += static_cast<char>('A' + block % 10);
    s += " c4 .......................................................\n";
  }
  return s;
}

std::string long_line_source() {
  std::string s = "Long Line\n120\nA ";
  s.reserve(10'000'000 + 4096);
  // Each note is 1000 bytes, two of them "c8", so 10,000 notes follow the 16-byte opening.
  const std::string note = "c8" + std::string(998, ' ');
  while (s.size() < 10'000'000) s += note;
  return s + "\n";
}

}  // namespace zqd::bench

namespace zqd::bench {

std::string ten_part_song() {
  std::string s = "Ten Parts\n200\n";
  for (char part = 'A'; part <= 'J'; ++part) {
    int voice = part - 'A';
    s += part;
    s += " @" + std::to_string(voice) + " v13 o" + std::to_string(2 + voice % 4) +
         " [l8 c e g >c< b g e c r4 e8 g8 c2]10\n";
  }
  return s;
}

}  // namespace zqd::bench
