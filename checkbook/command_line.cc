#include "checkbook/command_line.h"

#include <algorithm>

#include "foundation/commands.h"

namespace checkbook::checks {

namespace {

constexpr char kHelpSuffix[] =
    "\n"
    "Ctrl-C ends it at once; Ctrl-Z suspends it and fg brings its screen back.\n"
    "See checkbook(1).\n";

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h" || word == "help"; }

Command Text(std::string text, int exit_status = 0) {
  Command c;
  c.kind = Command::Kind::kText;
  c.text = std::move(text);
  c.to_stderr = exit_status != 0;
  c.exit_status = exit_status;
  return c;
}

Command Misuse(const std::string& line) { return Text("checkbook: " + line + "\n" + Usage(), 2); }

std::string HelpFor(const CommandWord& c) {
  return "usage: checkbook " + std::string(c.word) + c.args + "\n\n" + c.help + kHelpSuffix;
}

}  // namespace

std::string Usage() {
  struct Line {
    std::string left, right;
  };
  std::vector<Line> lines = {{"checkbook", "the main menu (offers to make a book if none)"}};
  for (const CommandWord& c : Commands()) {
    lines.push_back({"checkbook " + std::string(c.word) + c.args, c.summary});
  }
  lines.push_back({"checkbook NAME --help", "what NAME does and which keys leave it"});
  lines.push_back({"checkbook --version", "the version"});
  size_t width = 0;
  for (const Line& l : lines) width = std::max(width, l.left.size());
  std::string text;
  for (const Line& l : lines) {
    text += text.empty() ? "usage: " : "       ";
    text += l.left + std::string(width + 2 - l.left.size(), ' ') + l.right + "\n";
  }
  return text +
         "The data directory is the current directory, or CHECKBOOK_DATA.\n"
         "See checkbook(1).\n";
}

Command ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return Command{};
  const std::string& word = args[0];
  if (IsHelp(word)) {
    if (args.size() == 1) return Text(Usage());
    const CommandWord* c = FindCommand(args[1]);
    if (!c) return Misuse("unknown command '" + args[1] + "'");
    if (args.size() > 2) return Misuse("unexpected argument '" + args[2] + "'");
    return Text(HelpFor(*c));
  }
  if (word == "--version") {
    if (args.size() > 1) return Misuse("unexpected argument '" + args[1] + "'");
    return Text("checkbook " CHECKBOOK_VERSION "\n");
  }
  const CommandWord* c = FindCommand(word);
  if (!c) return Misuse("unknown command '" + word + "'");
  if (c->kind == CommandKind::kReconcile && args.size() == 1) {
    Command command;
    command.kind = Command::Kind::kReconcile;
    return command;
  }
  if (c->kind == CommandKind::kEntry) {
    // Its words are its own: REGISTER's rules judge them, and "--help" may
    // be a payee.
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) return Text(HelpFor(*c));
    Command command;
    command.kind = Command::Kind::kEntry;
    command.words = args;
    return command;
  }
  if (c->kind == CommandKind::kData || c->kind == CommandKind::kReport) {
    // The data tool judges its own words; --help anywhere is help.
    if (std::any_of(args.begin() + 1, args.end(),
                    [](const std::string& a) { return a == "--help" || a == "-h"; })) {
      return Text(HelpFor(*c));
    }
    Command command;
    command.kind = c->kind == CommandKind::kData ? Command::Kind::kData : Command::Kind::kReport;
    command.words = args;
    return command;
  }
  // `checkbook NAME --help` anywhere after the name: help, nothing started.
  if (std::any_of(args.begin() + 1, args.end(),
                  [](const std::string& a) { return a == "--help" || a == "-h"; })) {
    return Text(HelpFor(*c));
  }
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].starts_with("-")) return Misuse("unknown option '" + args[i] + "'");
  }
  size_t allowed = *c->args ? 2 : 1;
  if (args.size() > allowed) return Misuse("unexpected argument '" + args[allowed] + "'");
  Command command;
  if (c->program) {
    command.kind = Command::Kind::kStart;
    command.program = c->program;
  } else {
    command.kind = std::string_view(c->word) == "new" ? Command::Kind::kNew : Command::Kind::kDemo;
    if (args.size() == 2) command.dir = args[1];
  }
  return command;
}

}  // namespace checkbook::checks
