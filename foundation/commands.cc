/*
 * Holds the words of the checkbook command line in one constant table and answers questions about
 * them. A row ties a word to its kind, to a program name where it has one, and to its texts, from
 * a usage line to the long help. Commands() gives out the whole table, FindCommand() turns a word
 * into its row or null, and WorksOnOneAccount() judges a row by its kind and, for three of the
 * kinds, by its word as well. Nothing here runs a command or changes after start-up, so the
 * functions may be called in any order.
 */
#include "foundation/commands.h"

namespace checkbook {

namespace {

// Fields go by position: word, kind, program name, usage line, argument hint, one-line summary,
// long help. The program name is set in the kProgram rows and nullptr in the others. The usage
// line is filled for the kEntry, kData and kReport rows and empty for the rest; " | " between
// blanks parts its alternative forms where a new "checkbook" follows. A hint that isn't empty
// starts with a blank, so it can follow the word directly: "void" and " REC" give "void REC".
// Adjacent literals join into one string, so a comma lost between two texts merges them and moves
// the later fields up, possibly without a compile error.
constexpr CommandWord kCommandTable[] = {
    {"new", CommandKind::kBookMaker, nullptr, "", " [DIR]",
     "create a new book in DIR or the data directory",
     "Creates a fresh book, a HELP.DAT with no accounts, in DIR (made when\n"
     "missing) or in the data directory, and ends; it asks nothing. A folder that\n"
     "already has a HELP.DAT is left as it is.\n"},
    {"demo", CommandKind::kBookMaker, nullptr, "", " [DIR]",
     "create the demo book: account HOME, a year",
     "Creates the demo book in DIR (made when missing) or in the data directory:\n"
     "account HOME with a year of checks and deposits and its ledger, rebuilt and\n"
     "ready for the reports. It asks nothing and ends. A folder that already has a\n"
     "HELP.DAT is left as it is.\n"},
    {"kelbrin", CommandKind::kProgram, "KELBRIN", "", "",
     "KELBRIN: accounts, drives, settings, catalogue",
     "KELBRIN, the configuration program, edits HELP.DAT: the end-of-file\n"
     "(catalogue) information (1), the initialize toggle (2), the drives (3), the\n"
     "depreciation (4) and investment-credit (5) percentages, the accounts (6),\n"
     "the current account (7), the check printing format (8) and the clear-screen\n"
     "and backspace codes (9).\n"
     "\n"
     "Keys: E at its menu ends KELBRIN to the shell, not to the main menu. Editors\n"
     "that ask typed questions end on END; in the end-of-file editor END goes on\n"
     "to the next record and [ stops, dropping the changes of the record on\n"
     "screen.\n"},
    {"allocate", CommandKind::kProgram, "ALLOCATE", "", "",
     "ALLOCATE: initialize the current account's files",
     "ALLOCATE initializes the current account: it asks for the account's three\n"
     "drives (checkbook, index, old checks), records them in HELP.DAT, then\n"
     "creates the five index files, the header of the check file and the ledger\n"
     "group file, and starts the main menu.\n"
     "\n"
     "Keys: Y at ANY ERRORS asks for the drives again. At the warning for an\n"
     "account already initialized, and at the last confirmation, any key but Enter\n"
     "leaves ALLOCATE before it creates a file.\n"},
    {"rebuild", CommandKind::kProgram, "REBUILD", "", "",
     "REBUILD: indices, ledger totals, balances",
     "REBUILD recomputes what the current account's entries imply: the check,\n"
     "ghost, phone and deposit indices (1), the ledger pointers and totals (2),\n"
     "the account and reconcile balances (3), the ledger index (4), all of these\n"
     "(5), or the end-of-file pointers of the check file and the ledger file (6).\n"
     "\n"
     "Keys: a digit chooses; E returns to the main menu.\n"},
    {"reports", CommandKind::kProgram, "REPORTS", "", "",
     "REPORTS: seven reports, on screen or printer",
     "REPORTS shows or prints seven reports over the current account, changing\n"
     "nothing: the account summary (1), the transactions of one ledger account (2)\n"
     "or of every one (3), the income statement (4), the itemized deductions (5),\n"
     "the entries of one payee (6) and of one customer account (7).\n"
     "\n"
     "Keys: a digit chooses; E returns to the main menu. At a screen pause Enter\n"
     "goes on and [ stops the report; END ends the questions of reports 6 and 7.\n"
     "D at the output question asks the dates the report is to cover (a first\n"
     "date or a year YYYY, then a last date; Enter leaves either end open): the\n"
     "archive of past years is read with the register.\n"},
    {"split", CommandKind::kProgram, "SPLIT", "", "",
     "SPLIT: move a finished year to the old checks",
     "SPLIT moves the reconciled and ghost entries of one year out of the current\n"
     "account's check file into its old checks file: the first split for the year\n"
     "(1), whose file goes into the archive of past years (D:1986/OHOME.TXT on\n"
     "the old checks drive), or a secondary one (2), which offers to append the\n"
     "entries to the year's file there. It offers REBUILD's complete rebuild of\n"
     "the account at once; the split, the filing and the rebuild are one change.\n"
     "\n"
     "Keys: E at its menu returns to the main menu; at the disk warning any key\n"
     "but Enter goes back to the menu. Enter answers its own questions Y.\n"},
    {"register", CommandKind::kProgram, "REGISTER", "", "",
     "REGISTER: the check register, ledger accounts",
     "REGISTER shows the current account's register, one entry a line with the\n"
     "running balance, and enters, changes, voids and deletes entries, ledger\n"
     "accounts and ledger groups; every change is saved at once, rebuilt as\n"
     "REBUILD's complete rebuild leaves it.\n"
     "\n"
     "Keys: C D P W S G a new entry of that kind, A one asking its kind, T a\n"
     "transfer to or from another account of the book, Enter changes, V voids,\n"
     "X deletes, U takes the last change back, F finds, Tab shows or hides a split\n"
     "entry's parts, L the ledger accounts, R reconciles, K prints checks, O the\n"
     "book's accounts (Enter switches to one); the arrows, Page Up/Down, Home and\n"
     "End move; E returns to the main menu. In a form Enter keeps the default, the\n"
     "up arrow goes back, Ctrl-S saves, ESC or END cancels; / at the amount splits\n"
     "the entry over ledger accounts, an amount typed before it the lines' total.\n"},
    {"reconcile", CommandKind::kReconcile, nullptr, "", "",
     "reconcile the register with a bank statement",
     "REGISTER's reconcile mode on its own: it asks for the statement's date\n"
     "(Enter takes today) and ending balance, then lists the outstanding entries\n"
     "up to that date under the reconciled balance, the ticked deposits and\n"
     "payments, the cleared balance, the statement's balance and the difference.\n"
     "A statement left unfinished is offered for resuming; a finish can be undone.\n"
     "\n"
     "Keys: Space ticks or unticks the chosen entry; a check number and Enter\n"
     "ticks or unticks that check; L shows the later entries; S changes the\n"
     "statement; F finishes (offering a balance adjustment when the difference\n"
     "is not 0); E leaves, keeping the ticks. At the statement's date U undoes\n"
     "the last finish and P shows its report. Leaving ends to the shell.\n"},
    {"add", CommandKind::kEntry, nullptr,
     "checkbook add KIND --payee P --amount A --ledger CODE [--number N] [--date D] "
     "[--description T] [--customer N] [--allow-duplicate] | checkbook add KIND --payee P "
     "--split [KIND:]CODE=AMOUNT[=DESCRIPTION] ... [--amount A] [--number N] [--date D] "
     "[--customer N] [--allow-duplicate]",
     " KIND ...", "one entry into the current account's register",
     "Adds one entry to the current account's register with REGISTER's own rules\n"
     "and defaults, and prints its record number:\n"
     "  checkbook add KIND --payee P --amount A --ledger CODE [--number N]\n"
     "                [--date D] [--description T] [--customer N]\n"
     "                [--allow-duplicate]\n"
     "KIND is C, D, P, W, S or G; the number defaults to the next check's, the\n"
     "date to today (MMDDYY, MM/DD/YY or YYYY-MM-DD); --customer gives the\n"
     "customer account number. A check number another check has already is\n"
     "refused unless --allow-duplicate is given (phone payments may repeat\n"
     "theirs). Text is UTF-8, without control characters or line ends. On any\n"
     "error it prints one line on standard error, changes nothing and exits 1\n"
     "(2 for a command line that is not one). It asks nothing.\n"
     "\n"
     "A split entry, over several ledger accounts, takes a --split for each line\n"
     "instead of --ledger, --amount and --description:\n"
     "  checkbook add C --payee SAFEWAY --split 2000=62.40=GROCERIES \\\n"
     "                --split 3000=17.60 --split W:5000=5\n"
     "Each line is [KIND:]CODE=AMOUNT[=DESCRIPTION] (all after the second = is\n"
     "the description); KIND defaults to the entry's, and the first line's is\n"
     "it. --amount, when given, must be what the lines come to, signed by their\n"
     "kinds. It prints the record number of each line.\n"},
    {"change", CommandKind::kEntry, nullptr,
     "checkbook change REC [--kind K] [--number N] [--date D] [--payee P] [--amount A] "
     "[--ledger CODE] [--description T] [--customer N] [--allow-duplicate] "
     "[--split [KIND:]CODE=AMOUNT[=DESCRIPTION] ...] [--both|--this-side]",
     " ...", "change fields of an entry of the register",
     "Changes the fields given of entry REC (the record number REGISTER shows,\n"
     "2 on) and keeps the others, with REGISTER's rules:\n"
     "  checkbook change REC [--kind K] [--number N] [--date D] [--payee P]\n"
     "                   [--amount A] [--ledger CODE] [--description T]\n"
     "                   [--customer N] [--allow-duplicate]\n"
     "                   [--split [KIND:]CODE=AMOUNT[=DESCRIPTION] ...]\n"
     "and prints what the record is now. Record 2, the balance forward, keeps its\n"
     "kind and number and takes a signed amount. A check number another check\n"
     "has already is refused unless --allow-duplicate is given. On any error it\n"
     "prints one line on standard error, changes nothing and exits 1 (2 for a\n"
     "command line that is not one). It asks nothing.\n"
     "\n"
     "REC may be any record of a split entry. --split lines (as for add) replace\n"
     "the entry's lines, or split a plain entry; the number, date, payee and\n"
     "customer change for all its records, the description for REC's own;\n"
     "--amount, --ledger and --kind of a split entry go with --split.\n"
     "\n"
     "One side of a transfer is refused, naming the other side, unless --both\n"
     "(the other side takes the --amount, --date and --description given, and\n"
     "the two stay linked) or --this-side (this one alone; the link goes) says\n"
     "what becomes of the other.\n"},
    {"void", CommandKind::kEntry, nullptr, "checkbook void REC [--both|--this-side]", " REC",
     "void an entry, keeping its number, date and payee",
     "Voids entry REC as REGISTER does: its amount becomes 0 and its description\n"
     "begins with VOID; the number, date and payee stay, so that the check stays\n"
     "accounted for. A split entry, named by any of its records, is voided\n"
     "whole. It prints the record and what it was. The balance forward (record\n"
     "2) and an entry void already are refused: one line on standard error,\n"
     "nothing changed, exit 1. It asks nothing. One side of a transfer takes\n"
     "--both (the other voided too) or --this-side (this one alone, the link\n"
     "dropped).\n"},
    {"delete", CommandKind::kEntry, nullptr, "checkbook delete REC [--both|--this-side]", " REC",
     "delete an entry; the later ones move up",
     "Deletes entry REC from the register, as REGISTER does; the entries after it\n"
     "move up. A split entry, named by any of its records, goes whole. It prints\n"
     "the record and what it was. Records 1 and 2 (the header and the balance\n"
     "forward) are refused: one line on standard error, nothing changed, exit 1.\n"
     "It asks nothing. One side of a transfer takes --both (the other deleted\n"
     "too) or --this-side (this one alone, the link dropped).\n"},
    {"transfer", CommandKind::kEntry, nullptr,
     "checkbook transfer --from ACCOUNT --to ACCOUNT --amount A [--date D] [--number N] "
     "[--description T]",
     " ...", "money from one account of the book to another",
     "Moves money between two accounts of the book as one change:\n"
     "  checkbook transfer --from HOME --to SAVINGS --amount A [--date D]\n"
     "                     [--number N] [--description T]\n"
     "writes a withdrawal in the account it comes from (a check, with --number)\n"
     "and a deposit in the one it goes to, each posted to that account's transfer\n"
     "ledger account (class IN, which the income statement passes over; 9900\n"
     "TRANSFERS is made on the first transfer when the account has no ledger\n"
     "account TRANSFER or TRANSFERS of class IN or LN). The date defaults to\n"
     "today, the description to TRANSFER. It prints both records. The two sides\n"
     "are linked: change, void and delete of one of them ask for --both or\n"
     "--this-side, and undo in either account takes the transfer back whole. On\n"
     "any error it prints one line on standard error, changes nothing and exits\n"
     "1 (2 for a command line that is not one). It asks nothing.\n"},
    {"undo", CommandKind::kEntry, nullptr, "checkbook undo [--list]", "",
     "take the last change back (--list: what can be)",
     "Takes back the last change of the current account's typed data, newest\n"
     "first: an entry, a ledger account or a group saved, changed or deleted, a\n"
     "whole import, a reconcile finish. Every file it wrote is then byte for byte\n"
     "as it was before it. The history keeps the last changes (at least 50) since\n"
     "the last year-end split, which clears it. --list lists them, newest first.\n"
     "A change that cannot be taken back (another program wrote its files since)\n"
     "is refused: one line on standard error, nothing changed, exit 1.\n"},
    {"import", CommandKind::kData, nullptr,
     "checkbook import checks|ledger|groups FILE | checkbook import ofx FILE [--ledger CODE] "
     "[--from-account N|--from-account-id ID] [--dry-run] | checkbook import csv FILE "
     "[--rules RULES] [--ledger CODE] [--dry-run] [--show]",
     " ...", "CSV or a bank download into the current account",
     "Imports into the current account:\n"
     "  checkbook import checks FILE   entries, after the last one\n"
     "  checkbook import ledger FILE   ledger accounts\n"
     "  checkbook import groups FILE   ledger groups\n"
     "from CSV with a header line naming the columns (in any order):\n"
     "  checks: kind,number,date,payee,amount,ledger,description,reconciled,account\n"
     "  ledger: code,name,class          groups: code,title\n"
     "with REGISTER's rules for every value: a date is MMDDYY or YYYY-MM-DD, an\n"
     "amount a positive decimal of up to two places, reconciled Y or N, and a\n"
     "value longer than its field is refused. Every row is checked first: one bad\n"
     "row is named by line and column and nothing is changed.\n"
     "\n"
     "  checkbook import ofx FILE [--ledger CODE] [--dry-run]\n"
     "                           [--from-account N | --from-account-id ID]\n"
     "imports a bank's statement download (OFX or QFX): each transaction an entry\n"
     "of its kind, the ledger code of the payee's last entry or CODE. A check\n"
     "matches a register check of its number and amount, any other an entry of\n"
     "its amount within 7 days whose payee agrees; a match is not added again.\n"
     "A file of several accounts, or a card's or investment statement, is listed\n"
     "and refused until one is chosen with --from-account or --from-account-id.\n"
     "--dry-run says what each would be and changes nothing.\n"
     "\n"
     "  checkbook import csv FILE [--rules RULES] [--ledger CODE] [--dry-run] [--show]\n"
     "imports a bank's CSV export as the rules file RULES (FILE.rules beside it\n"
     "when not given) describes it: its columns, separator, encoding, date format\n"
     "and amount sign, as doc/bank-csv.md tells. The ledger code comes from the\n"
     "rules file's if blocks, then checkbook.rules in the data folder (which the\n"
     "ofx import follows too), then the payee's last entry, the rules' ledger and\n"
     "CODE; rows that nothing places are all named and nothing is changed. --show\n"
     "prints the first rows as they would be entered, to build a rules file by\n"
     "trial. It asks nothing; exit 1 on a refusal.\n"},
    {"export", CommandKind::kData, nullptr,
     "checkbook export checks|ledger|groups|journal | checkbook export journal --all-accounts | "
     "checkbook export checks|journal [--year YYYY | --from D [--to D] | --to D]",
     " TABLE", "the current account as CSV or a journal",
     "Writes the current account on standard output:\n"
     "  checkbook export checks|ledger|groups   the CSV that import reads\n"
     "  checkbook export journal                a plain-text journal for the\n"
     "                                          ledger and hledger tools\n"
     "  checkbook export journal --all-accounts every initialized account of the\n"
     "                                          book in one journal, a transfer\n"
     "                                          between two of them one transaction\n"
     "Importing an export into an empty account gives the same entries, ledger\n"
     "accounts and groups. It changes nothing.\n"
     "\n"
     "  checkbook export checks|journal [--year YYYY | --from D [--to D] | --to D]\n"
     "writes the entries of those dates instead, from the archive of past years\n"
     "and the register alike, after the balance brought forward to their first\n"
     "day (--from 1980-01-01 takes every year).\n"},
    {"report", CommandKind::kReport, nullptr,
     "checkbook report N [--year YYYY | --from D [--to D] | --to D] [--ledger CODE] [--payee P] "
     "[--customer N] [--width 80|132] [--pages] | checkbook report html [--year YYYY | --from D "
     "[--to D] | --to D] [--output FILE] [--open] | checkbook report --list",
     " ...", "one of REPORTS' seven reports as printer text",
     "Writes report N of REPORTS (1 to 7) on standard output as its printer text:\n"
     "  checkbook report N [--year YYYY | --from D [--to D] | --to D]\n"
     "                     [--ledger CODE] [--payee P] [--customer N]\n"
     "                     [--width 80|132] [--pages]\n"
     "Without --year, --from or --to it covers what REPORTS does, the register's\n"
     "year to date; --year a calendar year, the archive of past years and the\n"
     "register together; --from or --to alone a range open at the other end.\n"
     "Report 2 needs --ledger CODE; report 6 takes --payee and --ledger (the\n"
     "account filter), report 7 --customer. --width 132 prints the wide\n"
     "descriptions; --pages keeps the pages' blank lines and page ejects.\n"
     "checkbook report --list names the seven and what each takes.\n"
     "  checkbook report html [--year YYYY | --from D [--to D] | --to D]\n"
     "                        [--output FILE] [--open]\n"
     "writes one HTML page of the same figures: the income statement, charts of\n"
     "the spending by group, income against spending, the balance and the largest\n"
     "payees, the itemized deductions and every account's transactions, beside\n"
     "the same dates a year before when the book holds them. It goes to standard\n"
     "output, or into FILE with --output; --open opens it with CHECKBOOK_BROWSER\n"
     "or xdg-open (into checkbook-report.html without --output).\n"
     "An option report N does not take, or --year with --from or --to, is\n"
     "refused with one line and exit 2; a ledger code no account has, exit 1.\n"
     "It changes nothing.\n"},
    {"years", CommandKind::kData, nullptr, "checkbook years [--file]", " ...",
     "the years the book holds: archive and register",
     "Lists the years the current account holds, one a line: the entries of each\n"
     "in the archive of past years (a folder by year on the old checks drive,\n"
     "D:1986/OHOME.TXT) and in the register, the year's net and the balance at\n"
     "its end. An old checks file outside the archive (D:OHOME.TXT, from a split\n"
     "of before) is named with the year it holds; --file files it into its\n"
     "year's folder (the entries of a secondary split are appended to the year's\n"
     "file) and lists the years afterwards. It changes nothing else.\n"},
    {"accounts", CommandKind::kData, nullptr, "checkbook accounts", "",
     "the book's accounts, their balances",
     "Lists the book's accounts, one line each: its name, * for the current\n"
     "account, whether it is initialized, and for an initialized one the number\n"
     "of entries, the balance and the reconciled balance (as REBUILD keeps them\n"
     "in the check file's header) and the date of its latest entry. An account\n"
     "whose files cannot be read has the reason instead. It changes nothing.\n"},
    {"print-checks", CommandKind::kData, nullptr,
     "checkbook print-checks [--unprinted | --from N [--to M] | --record R] [--pdf FILE] "
     "[--preview] [--test] [--align] [--again] [--confirm]",
     "", "print the register's checks onto check forms",
     "Prints the current account's checks onto pre-printed check forms, with\n"
     "the check printing format KELBRIN sets (main menu 5, choice 8) and the\n"
     "amount in words, in check number order:\n"
     "  checkbook print-checks [--unprinted | --from N [--to M] | --record R]\n"
     "                         [--pdf FILE] [--preview] [--test] [--align]\n"
     "                         [--again] [--confirm]\n"
     "--unprinted (the default) the checks not printed yet, --from N to M those\n"
     "numbered so, --record R the check of record R (a voided one too). A check\n"
     "printed before is refused unless --again is given. They go to the printer,\n"
     "or into a PDF for a laser printer: --pdf FILE, or CHECKBOOK_CHECK_PDF in\n"
     "checkbook.conf. Then it asks on the terminal whether they came out right:\n"
     "Y records them as printed; any other key, or no terminal, leaves them\n"
     "unprinted (exit 1). --confirm records them without asking. --preview\n"
     "writes the lines on standard output and records nothing; --test prints a\n"
     "check of X's first and asks whether it sits right on its form; --align\n"
     "prints a grid of line and column numbers to lay over a form.\n"},
    {"show", CommandKind::kData, nullptr, "checkbook show", "",
     "what HELP.DAT and the account's files hold",
     "Shows HELP.DAT (title lines, version, date, drives, accounts, the current\n"
     "account, the catalogue with each EOF record) and the current account's\n"
     "files (records, balances, end-of-file pointers). It changes nothing.\n"},
    {"verify", CommandKind::kData, nullptr, "checkbook verify", "",
     "check the account's book, changing nothing",
     "Checks the current account's book and lists every inconsistency, one a\n"
     "line: end-of-file pointers against the files, indices against what REBUILD\n"
     "would build, ledger chains, totals and balances against the entries, two\n"
     "ledger accounts of one code, entries of no account, catalogue names that\n"
     "match more than one record, the rebuild mark or work files left by an\n"
     "interrupted run. Exit 0 when there is none, 1 when there is any. It changes\n"
     "nothing.\n"},
};

}  // namespace

// The span is built from the array itself, so its length follows the rows and a new row needs no
// count changed elsewhere. It copies nothing: it points at the table, which lives as long as the
// program, so a caller may keep the span or pointers to its elements. The rows come in the order
// written above, which starts with the two that make a book and puts the full-screen programs
// before the entry and data commands; moving a row changes the order any loop over the span sees.
// The table has internal linkage, so other source files reach it through this function or
// FindCommand().
std::span<const CommandWord> Commands() { return kCommandTable; }

// True when the command concerns a single account, false when it concerns the book as a whole or
// more than one account. Five rows give false: new, demo, kelbrin, accounts and transfer; the
// other 18 give true. The answer depends on the row alone, never on the options typed after the
// word: "export" is true even though its --all-accounts form writes every initialized account, and
// "void" is true even though --both voids the other side of a transfer too. A caller that cares
// about such forms has to look at the options itself.
bool WorksOnOneAccount(const CommandWord& c) {
  // The kind decides first, and the word is looked at only inside a kind whose rows differ. The
  // three words tested below are spelled out a second time here, apart from the table: renaming
  // "kelbrin", "accounts" or "transfer" in its row without changing the test would turn that
  // command's answer to true, with no compile error. A new row takes the answer of its kind, so
  // one that spans accounts needs a test of its own. The switch has no default label, which lets a
  // compiler that checks enum switches point out an enumerator without a case.
  switch (c.kind) {
    // Covers new and demo. They start from a folder without a HELP.DAT, so there is no current
    // account yet for them to work on. The demo command does fill an account, HOME, but it creates
    // that account together with the book instead of picking one that exists, so it gets the same
    // answer as new, whose book has no accounts at all.
    case CommandKind::kBookMaker:
      return false;
    // Five of the six programs give true here: allocate, rebuild, reports, split and register,
    // each of which its help text describes as working on the current account. The remaining one
    // edits HELP.DAT, where the drives, the list of accounts and the choice of the current account
    // are kept, so tying it to one account would be wrong: it is the place where that account is
    // chosen.
    case CommandKind::kProgram:
      // KELBRIN works on the whole book.
      return std::string_view(c.word) != "kelbrin";
    // Six of the seven data commands give true: import, export, years, print-checks, show and
    // verify. For show the answer is a matter of degree, since it prints HELP.DAT, which belongs
    // to the whole book, before the files of the current account; it still counts as a one-account
    // command because the second half depends on which account is current.
    case CommandKind::kData:
      // The accounts command lists every account of the book, one a line, and the current one is
      // merely marked with *. Wrapping the word in a string_view makes != compare characters;
      // between two plain char pointers it would compare addresses, and equal text could then
      // count as different. The comparison takes the whole word and heeds case, so only the exact
      // spelling "accounts" gives false.
      return std::string_view(c.word) != "accounts";
    // Add, change, void, delete and undo give true. Undo stays on this side although taking back a
    // transfer restores files of both accounts: it starts from the history of the current account,
    // and the other account follows from the change recorded there. Likewise change, void and
    // delete name a record of the current account, and reach the other one only through the link
    // of a transfer.
    case CommandKind::kEntry:
      // A transfer names both of its accounts.
      return std::string_view(c.word) != "transfer";
    // These two kinds need no word test, because each has a single row, reconcile and report, and
    // both work on the current account. A row added later under either kind would give true as
    // well. The similar word "reports" doesn't come this way: it names the interactive program,
    // has the kind kProgram and gets its true from the case above.
    case CommandKind::kReconcile:
    case CommandKind::kReport:
      return true;
  }
  // Reached only when the kind holds a value that none of the cases names, which C++ allows for an
  // enum, for instance after a cast or when an enumerator is added without a case. Every listed
  // case returns by itself. Without this line such a value would run off the end of a function
  // that must return a bool, which is undefined behaviour; with it the command counts as one that
  // isn't tied to an account.
  return false;
}

// Finds the row whose word equals `word` exactly, or returns null, so the caller must test the
// result before using it. Case counts and abbreviations aren't accepted: "register" finds its row,
// while "REGISTER" and "reg" give null, and so does an empty word, since no row has one. Options
// aren't known here either; "--list" gives null like any other unknown text. The pointer leads
// into the constant table, so it stays valid for the whole run, the caller must not free it, and
// it can go straight to WorksOnOneAccount() once it is known not to be null.
const CommandWord* FindCommand(std::string_view word) {
  // The loop variable has to be a reference: its address is returned, and with a copy that would
  // be the address of a local gone by the time the caller reads it. A plain scan from the top is
  // enough for 23 rows and leaves their order free to suit the listing, where a binary search
  // would force them into alphabetical order.
  for (const CommandWord& c : kCommandTable) {
    // The comparison covers the full length, which keeps words with a common beginning apart:
    // "report" passes over the earlier row "reports" and goes on to its own. The first match ends
    // the search, so a second row with the same word could never be found, though Commands() would
    // still list it; the words in the table must therefore stay unique.
    if (word == c.word) return &c;
  }
  // Null is the only sign of an unknown word. Nothing is printed and no nearest match is offered,
  // which leaves the wording of the error and the exit code to the caller.
  return nullptr;
}

}  // namespace checkbook
