/*
 * Prints a table of the account's years: entries archived and still in the register, net, balance
 * and the archive files concerned. Listing joins the register's entries with the archive through
 * BookSources and CountYears, then adds the opening balance, if there is one, and a line on an old
 * checks file not yet filed. With --file that file is filed first and the book is read again, so
 * the table shows the state after filing.
 */
#include "exchange/years_command.h"

#include <cstdio>

#include "book/account_session.h"
#include "book/archive.h"
#include "exchange/tables.h"

namespace checkbook::exchange {

namespace {

std::string Row(const std::string& year, const std::string& archived, const std::string& reg,
                const std::string& net, const std::string& balance, const std::string& files) {
  // The columns before the file names take 57 characters, and snprintf ends the line at 159.
  char line[160];
  std::snprintf(line, sizeof line, "%-7s %9s %9s %13s %13s  %s", year.c_str(), archived.c_str(),
                reg.c_str(), net.c_str(), balance.c_str(), files.c_str());
  std::string out = line;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\n";
}

// The archive's files of `year`, by name.
std::string FilesOf(const std::vector<ArchiveFile>& archive, int year) {
  std::string names;
  for (const ArchiveFile& f : archive) {
    // Year 0 is the NO DATE row, which names no files.
    if (f.year == year && year != 0) names += (names.empty() ? "" : ", ") + f.file.name;
  }
  return names;
}

// What is said of the old checks file outside the archive.
std::string UnfiledLines(const std::vector<ArchiveFile>& archive, const AccountBook& book) {
  // Speaks of the first file that is not filed and returns, so later ones are not mentioned.
  for (const ArchiveFile& f : archive) {
    if (f.kind == ArchiveFile::Kind::kFiled) continue;
    const std::string what = f.kind == ArchiveFile::Kind::kUnfiled
                                 ? "AN OLD CHECKS FILE OF " + std::to_string(f.year)
                                 : "ENTRIES OF A SECONDARY SPLIT OF " + std::to_string(f.year);
    FileSpec to;
    Status s = FilingOf(f, archive, book, &to);
    // `to` is used only after FilingOf succeeds; otherwise its reason takes the place of the
    // advice to run --file.
    if (!s.ok()) return f.file.name + " IS NOT IN THE ARCHIVE: " + s.message() + "\n";
    return f.file.name + " HOLDS " + what + ", NOT IN THE ARCHIVE: checkbook years --file " +
           (f.kind == ArchiveFile::Kind::kUnfiled ? "FILES IT AS " : "APPENDS THEM TO ") + to.name +
           ".\n";
  }
  return "";
}

std::string Listing(const AccountSession& session, const std::vector<ArchiveFile>& archive) {
  std::vector<CheckEntryView> entries;
  for (const CheckEntry& e : session.records().entries) entries.push_back(e.view());
  const std::vector<EntrySource> sources =
      BookSources(archive, session.account().check_file().name, entries);
  const BookYears years = CountYears(sources);
  std::string out = Row("YEAR", "ARCHIVED", "REGISTER", "NET", "BALANCE", "ARCHIVED IN");
  for (const YearFigures& y : years.years) {
    out += Row(y.year ? std::to_string(y.year) : "NO DATE", std::to_string(y.archived),
               std::to_string(y.in_register), CentsText(y.net), CentsText(y.balance),
               FilesOf(archive, y.year));
  }
  if (years.opening) {
    out += "OPENING BALANCE " + CentsText(*years.opening) + ", RECORD 2 OF " + years.opening_from +
           ".\n";
  }
  return out + UnfiledLines(archive, session.account());
}

}  // namespace

int Years(Platform& p, const std::vector<std::string>& args, const Reply& reply) {
  bool file = false;
  for (size_t i = 1; i < args.size(); ++i) {
    // Arguments are checked before the session opens, so a misuse touches no file.
    if (args[i] != "--file") return reply.Misuse("unexpected argument '" + args[i] + "'");
    file = true;
  }
  // Declared before `reading`, so the lock is released before the session is destroyed.
  AccountSession session(p, "checkbook years");
  // Read in one pass under the shared lock, as show does.
  std::unique_ptr<FileLock> reading;
  Status s;
  if (file) {
    s = session.Open();
    if (!s.ok()) return reply.Fail(s.message());
    std::string said;
    s = FileUnfiled(session.files(), session.account(), &said);
    if (!s.ok()) return reply.Fail(Sentence(s.message()) + " NOTHING WAS CHANGED.");
    reply.Say(said + "\n");
    s = session.files().BeginReading(&reading);
    // The records loaded by Open date from before the filing, so they are loaded again once the
    // lock is held.
    if (s.ok()) s = session.Reload();
  } else {
    s = session.OpenReading(&reading);
  }
  std::vector<ArchiveFile> archive;
  // Runs under the lock in both branches, so the archive and the register entries belong to the
  // same state of the book. An earlier failure skips it and is reported below.
  if (s.ok()) s = LoadArchive(session.files(), session.account(), &archive);
  if (!s.ok()) return reply.Fail(s.message());
  reply.Say(Listing(session, archive));
  return kDone;
}

}  // namespace checkbook::exchange
