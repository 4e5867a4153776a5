// The analysis for editors. The tokens come from the commands as the compile
// saw them: a command's first character names its class, and what it took
// after it is a length or a number. A line for every part is read the same
// way in every pass, so its first pass alone gives its tokens.
#include "zqd/analysis.hpp"

#include <algorithm>

#include "mml/interpreter.hpp"
#include "mml/spelling.hpp"
#include "text/format.hpp"
#include "text/source_text.hpp"
#include "zqd/song.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd {

namespace {

class CommandLog : public CompileObserver {
 public:
  void command(const CompiledCommand& command) override { commands.push_back(command); }
  std::vector<CompiledCommand> commands;
};

// The class of a command's own character.
TokenClass command_class(const Command& command) {
  switch (command.command_class) {
    case CommandClass::part_letter: return TokenClass::part_letter;
    case CommandClass::note:
    case CommandClass::rest:
    case CommandClass::tie: return TokenClass::note;
    default: return TokenClass::command;
  }
}

// The class of a character a command read after its own, by what it reads.
TokenClass argument_class(Argument argument, char c) {
  bool digit = c >= '0' && c <= '9';
  switch (argument) {
    case Argument::note_length: return c == '+' || c == '-' ? TokenClass::note : TokenClass::length;
    case Argument::length:
    case Argument::length_forms: return TokenClass::length;
    default: return digit ? TokenClass::number : TokenClass::command;
  }
}

// The class of each character a command read.
void classify_command(const CompiledCommand& compiled, std::string_view text,
                      std::vector<TokenClass>& classes, std::vector<bool>& taken) {
  const Command* command = find_command(compiled.command);
  if (!command) return;
  for (std::size_t column = compiled.first_column; column <= compiled.last_column; ++column) {
    if (column > text.size()) break;
    if (column == compiled.first_column) {
      classes[column - 1] = command_class(*command);
    } else if (command->argument == Argument::column_two) {
      continue;  // the character in column 2 is passed over
    } else {
      classes[column - 1] = argument_class(command->argument, text[column - 1]);
    }
    taken[column - 1] = true;
  }
}

// Runs of one class on a line, as tokens; blanks belong to none.
void add_runs(std::size_t line, std::string_view text, const std::vector<TokenClass>& classes,
              const std::vector<bool>& has_class, std::vector<SourceToken>& tokens) {
  for (std::size_t i = 0; i < text.size();) {
    if (!has_class[i]) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && has_class[end] && classes[end] == classes[i] &&
           classes[i] != TokenClass::command && classes[i] != TokenClass::note &&
           classes[i] != TokenClass::part_letter)
      ++end;
    tokens.push_back({line, i + 1, end, classes[i]});
    i = end;
  }
}

void classify_lines(std::string_view source, const std::vector<CompiledCommand>& commands,
                    std::vector<SourceToken>& tokens) {
  // the commands by line, the first pass that saw each line
  std::vector<std::vector<const CompiledCommand*>> by_line;
  for (const CompiledCommand& command : commands) {
    if (command.every_part && command.part != 0) continue;
    if (by_line.size() <= command.line) by_line.resize(command.line + 1);
    by_line[command.line].push_back(&command);
  }
  text::LineReader reader(source);
  std::string_view text;
  while (reader.next(text)) {
    std::size_t line = reader.line_number();
    if (text.empty()) continue;
    if (line <= 2) {
      tokens.push_back({line, 1, text.size(), line == 1 ? TokenClass::title : TokenClass::timer_b});
      continue;
    }
    std::vector<TokenClass> classes(text.size(), TokenClass::passed_over);
    std::vector<bool> taken(text.size(), false);
    bool compiled = line < by_line.size() && !by_line[line].empty();
    std::size_t reached = text.size();  // what follows an error stop was never read
    if (compiled) {
      for (const CompiledCommand* command : by_line[line]) {
        classify_command(*command, text, classes, taken);
        if (command->stopped) reached = std::min(reached, command->last_column);
      }
    }
    if (!compiled && mml::line_owner[static_cast<unsigned char>(text[0])] != mml::Owner::comment)
      continue;  // a line the compile never reached, after an error stop
    std::vector<bool> has_class(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      bool blank = text[i] == ' ' || text[i] == '\t';
      if (!compiled) {
        classes[i] = TokenClass::comment;
        has_class[i] = true;
      } else {
        has_class[i] = i < reached && (taken[i] || !blank);
      }
    }
    add_runs(line, text, classes, has_class, tokens);
  }
}

std::string beats(int ticks) {
  return text::format("%g beat%s", ticks / 24.0, ticks == 24 ? "" : "s");
}

// "24 ticks (l4)", or "(l%7)" where no suffix writes it
std::string default_length_text(int ticks) {
  std::string_view suffix = mml::length_suffix(static_cast<std::uint8_t>(ticks));
  std::string written = suffix.empty() ? text::format("%%%d", ticks) : std::string(suffix);
  return text::format("%d ticks (l%s)", ticks, written.c_str());
}

}  // namespace

Analysis analyse(std::string_view source) {
  CommandLog log;
  Analysis analysis;
  // an editor shows more of each code than a terminal does
  analysis.outcome = compile(source, CompileOptions{&log, WarningSet::all(), 1000});
  analysis.commands = std::move(log.commands);
  classify_lines(source, analysis.commands, analysis.tokens);
  return analysis;
}

std::string hover_text(const Analysis& analysis, std::size_t line, std::size_t column) {
  std::string text;
  for (const CompiledCommand& c : analysis.commands) {
    if (c.line != line || column < c.first_column || column > c.last_column) continue;
    text += text::format("**part %c**", part_letter(c.part));
    if (c.stopped) {
      text += ": the compile stops here, at an error\n\n";
      continue;
    }
    if (c.wrote_record) {
      std::optional<Event> event = event_of_code(c.code);
      Record record{c.record_offset, c.code, c.parameter, *event,
                    decode_parameter(event_info(*event).parameter, c.parameter)};
      std::string meaning = mml::describe_record(record);
      // the listing's columns, squeezed for a tooltip
      meaning.erase(std::unique(meaning.begin(), meaning.end(),
                                [](char a, char b) { return a == ' ' && b == ' '; }),
                    meaning.end());
      text += ": " + meaning;
      if (event_info(*event).parameter == Parameter::length) text += ", " + beats(c.parameter);
      text +=
          text::format(" — record `%02x %02x` at 0x%04zx", c.code, c.parameter, c.record_offset);
    } else {
      text += ": writes no record";
    }
    text += text::format("; octave %d, default length %s\n\n", c.octave,
                         default_length_text(c.default_length).c_str());
  }
  return text;
}

}  // namespace zqd
