// The analysis for editors, made as the compile goes. The tokens come from
// the lines and commands as the compile meets them: a command's first
// character names its class, and what it took after it is a length or a
// number. A line for every part is read the same way in every pass, so its
// first pass alone gives its tokens.
#include "zqd/analysis.hpp"

#include <algorithm>

#include "mml/spelling.hpp"
#include "text/format.hpp"
#include "zqd/song.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd {

namespace {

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

// Watches the compile: each line's characters get their classes once its
// commands are in, that is when the next line begins or the compile ends.
class Classifier : public CompileObserver {
 public:
  explicit Classifier(Analysis& analysis) : analysis_(analysis) {}

  void line(const ObservedLine& line) override {
    finish_line();
    if (line.text.empty()) return;
    switch (line.kind) {
      case ObservedLine::Kind::title:
      case ObservedLine::Kind::timer_b:
        token(line.line, 1, line.text.size(),
              line.kind == ObservedLine::Kind::title ? TokenClass::title : TokenClass::timer_b);
        return;
      case ObservedLine::Kind::comment:
        token(line.line, 1, line.text.size(), TokenClass::comment);
        return;
      case ObservedLine::Kind::compiled: break;
    }
    open_ = true;
    line_ = line.line;
    text_.assign(line.text);
    classes_.assign(text_.size(), TokenClass::passed_over);
    taken_.assign(text_.size(), false);
    reached_ = text_.size();
  }

  void command(const CompiledCommand& command) override {
    analysis_.commands.push_back(command);
    if (!open_ || command.line != line_ || (command.every_part && command.part != 0)) return;
    classify_command(command, text_, classes_, taken_);
    // what follows an error stop was never read
    if (command.stopped) reached_ = std::min(reached_, command.last_column);
  }

  // The tokens by line, then column: the passes meet the lines part by part.
  void finish() {
    finish_line();
    std::stable_sort(analysis_.tokens.begin(), analysis_.tokens.end(),
                     [](const SourceToken& a, const SourceToken& b) {
                       return a.line != b.line ? a.line < b.line : a.first_column < b.first_column;
                     });
  }

 private:
  void token(std::size_t line, std::size_t first, std::size_t last, TokenClass type) {
    analysis_.tokens.push_back({line, first, last, type});
  }

  void finish_line() {
    if (!open_) return;
    open_ = false;
    has_class_.assign(text_.size(), false);
    for (std::size_t i = 0; i < reached_; ++i)
      has_class_[i] = taken_[i] || (text_[i] != ' ' && text_[i] != '\t');
    add_runs(line_, text_, classes_, has_class_, analysis_.tokens);
  }

  Analysis& analysis_;
  bool open_ = false;  // a compiled line waits for its commands
  std::size_t line_ = 0;
  std::string text_;
  std::vector<TokenClass> classes_;
  std::vector<bool> taken_, has_class_;
  std::size_t reached_ = 0;
};

std::string beats(int ticks) {
  return text::format("%g beat%s", static_cast<double>(ticks) / ticks_per_beat,
                      ticks == ticks_per_beat ? "" : "s");
}

// "24 ticks (l4)", or "(l%7)" where no suffix writes it
std::string default_length_text(int ticks) {
  std::string_view suffix = mml::length_suffix(static_cast<std::uint8_t>(ticks));
  std::string written = suffix.empty() ? text::format("%%%d", ticks) : std::string(suffix);
  return text::format("%d ticks (l%s)", ticks, written.c_str());
}

}  // namespace

Analysis analyse(std::string_view source) {
  Analysis analysis;
  Classifier classifier(analysis);
  // an editor shows more of each code than a terminal does
  analysis.outcome = compile(source, CompileOptions{&classifier, WarningSet::all(), 1000});
  classifier.finish();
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
