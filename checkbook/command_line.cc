/*
 * Turns the words after `checkbook` into one Command that the caller carries out; nothing is
 * started or opened here. ParseCommandLine answers help and version itself, looks the first word
 * up with FindCommand, lets TakeAccount strip `--account NAME` where the command works on one
 * account, and leaves the rest to ParseWords, which picks the kind. Answers and complaints both
 * come back as a kText Command built by Text, so the caller needs one path to print them.
 */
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

// A status other than 0 marks the text for standard error: Misuse's 2 goes there, help's 0 to
// standard output.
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
  std::string help = c.help;
  if (WorksOnOneAccount(c)) {
    help +=
        "\n"
        "--account NAME works on that account of the book instead of the current\n"
        "one, which stays current.\n";
  }
  // No blank is put between `word` and `args`, so a command's `args` has to bring its own: "new"
  // and " [DIR]" give "checkbook new [DIR]".
  return "usage: checkbook " + std::string(c.word) + c.args + "\n\n" + help + kHelpSuffix;
}

// `--account NAME`, anywhere after the command word, taken out of `*args`.
// False with `*why` for one without a name, or given twice.
bool TakeAccount(std::vector<std::string>* args, std::string* account, std::string* why) {
  // Starts past the command word. `i` moves on only over words that stay, since an erase slides
  // the next word into place `i`: in `void 12 --account X` the pair goes at i = 2, and the list
  // then ends there.
  for (size_t i = 1; i < args->size();) {
    if ((*args)[i] != "--account") {
      ++i;
      continue;
    }
    if (i + 1 >= args->size() || (*args)[i + 1].empty()) {
      *why = "--account needs the name of an account";
      return false;
    }
    // An empty name was refused above, so a non-empty `*account` means an earlier --account,
    // provided the caller passed it in empty.
    if (!account->empty()) {
      *why = "--account is given twice";
      return false;
    }
    *account = (*args)[i + 1];
    args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                args->begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  return true;
}

// What the words after the command's own (`--account` taken out) ask for.
Command ParseWords(const CommandWord* c, const std::vector<std::string>& args) {
  // With more words, reconcile falls through to the common checks below, which give its help or
  // name the surplus word.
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
  // An empty `args` text means the command takes no word of its own. The count includes the
  // command word, so args[allowed] is the first word too many: for `new a b`, allowed is 2 and
  // args[2] is "b".
  size_t allowed = *c->args ? 2 : 1;
  if (args.size() > allowed) return Misuse("unexpected argument '" + args[allowed] + "'");
  Command command;
  if (c->program) {
    command.kind = Command::Kind::kStart;
    command.program = c->program;
  } else {
    // What has no program and was not returned above is taken for the demo unless it is `new`, so
    // another such command needs its kind tested earlier.
    command.kind = std::string_view(c->word) == "new" ? Command::Kind::kNew : Command::Kind::kDemo;
    if (args.size() == 2) command.dir = args[1];
  }
  return command;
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
  // The widest left part sets the column, so `width + 2 - size` is at least 2 and the unsigned
  // subtraction cannot wrap.
  for (const Line& l : lines) width = std::max(width, l.left.size());
  std::string text;
  for (const Line& l : lines) {
    text += text.empty() ? "usage: " : "       ";
    text += l.left + std::string(width + 2 - l.left.size(), ' ') + l.right + "\n";
  }
  return text +
         "A command on one account works on another account of the book with\n"
         "--account NAME; the current account stays as it is.\n"
         "The data directory is the current directory, or CHECKBOOK_DATA.\n"
         "See checkbook(1).\n";
}

Command ParseCommandLine(const std::vector<std::string>& given) {
  if (given.empty()) return Command{};
  std::vector<std::string> args = given;
  std::string account;
  const std::string word = args[0];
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
  std::string why;
  // Done before ParseWords counts the words, so `NAME --account X --help` reaches it as `NAME
  // --help`.
  if (WorksOnOneAccount(*c) && !TakeAccount(&args, &account, &why)) return Misuse(why);
  Command command = ParseWords(c, args);
  command.account = account;
  return command;
}

}  // namespace checkbook::checks
