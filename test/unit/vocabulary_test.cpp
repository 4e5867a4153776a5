#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "support.hpp"
#include "zqd/analysis.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd::test {
namespace {

// How many characters after its own the command at column 3 of line 3 read,
// as the compile reports it.
std::size_t read_after(const std::string& line) {
  Analysis analysis = analyse(source_of(line));
  for (const CompiledCommand& command : analysis.commands) {
    if (command.line == 3 && command.first_column == 3) return command.last_column - 3;
  }
  return 0;
}

std::size_t pattern_match(const std::regex& pattern, const std::string& text) {
  std::smatch match;
  if (!std::regex_search(text, match, pattern, std::regex_constants::match_continuous)) return 0;
  return static_cast<std::size_t>(match.length(0));
}

// Every argument's pattern, which the editors' grammars are made of, matches
// exactly what its command reads, for every string of up to four characters
// drawn from the characters that any argument tells apart.
TEST(Vocabulary, ArgumentPatternsMatchWhatEachCommandReads) {
  const std::string alphabet = "0123468.%+-x";
  std::set<Argument> seen;
  for (const Command& command : commands()) {
    if (!seen.insert(command.argument).second) continue;  // one command of each grammar
    std::regex pattern(std::string(argument_grammar(command.argument).pattern));
    std::function<void(const std::string&)> walk = [&](const std::string& text) {
      std::string line = std::string("A ") + command.character + text + " c";
      ASSERT_EQ(pattern_match(pattern, text + " c"), read_after(line)) << line;
      if (text.size() < 4) {
        for (char c : alphabet) walk(text + c);
      }
    };
    walk("");
  }
}

TEST(Vocabulary, NamesEveryCommandCharacterOnce) {
  std::set<char> characters;
  for (const Command& command : commands()) {
    EXPECT_TRUE(characters.insert(command.character).second) << command.character;
    EXPECT_EQ(find_command(command.character), &command);
    EXPECT_FALSE(command.meaning.empty()) << command.character;
  }
  for (const Command& command : part_letters())
    EXPECT_EQ(find_command(command.character)->kind, CommandKind::part_letter);
  EXPECT_EQ(find_command('K'), nullptr);
  EXPECT_EQ(find_command(' '), nullptr);
}

}  // namespace
}  // namespace zqd::test
