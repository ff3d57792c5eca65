// The book's rollback journal as the next start finds it, whatever a cut-off
// change or a damaged disk left: reading it never fails but on a header that
// is no journal's; taking it back either puts every file it names back as
// the journal has it and removes the journal, or says why and leaves the
// journal for the next start; no file is written but those it names.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "book/journal.h"
#include "foundation/fake_platform.h"

namespace checkbook {
namespace {

[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "journal: %s\n", what.c_str());
  std::abort();
}

void Check(const std::string& bytes) {
  Journal journal;
  Status decoded = DecodeJournal(bytes, &journal);
  FakeFiles files;
  files.SetContents("CHOME.TXT", "register");
  files.SetContents("HELP.DAT", "help");
  files.SetContents(kJournalFile, bytes);
  std::set<std::string> named = {"/data/CHOME.TXT", "/data/HELP.DAT",
                                 "/data/" + std::string(kJournalFile)};
  for (const JournalEntry& e : journal.entries) {
    if (e.name.find("..") != std::string::npos || e.name.find('/') != std::string::npos) continue;
    std::string leaf = e.name.size() > 1 && e.name[1] == ':' ? e.name.substr(2) : e.name;
    for (char& c : leaf) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    named.insert("/data/" + leaf);
    named.insert("/data/" + leaf.substr(0, leaf.rfind('.')) + ".RBK");
  }
  std::string said;
  Status s = RecoverBook(files, &said);
  if (s.ok() && files.Has(kJournalFile)) Broke("a journal taken back was left");
  if (!decoded.ok() && s.ok()) Broke("a journal that is none was taken back");
  if (s.ok() && said.empty()) Broke("a journal taken back was not said");
  for (const std::string& path : files.Paths()) {
    if (!named.count(path)) Broke("a file the journal does not name was written: " + path);
  }
  if (!s.ok()) return;
  // What is left is the state the journal had kept of each file it names.
  for (const JournalEntry& e : journal.entries) {
    if (e.kind != JournalEntry::Kind::kWhole) continue;
    bool first = true;
    for (const JournalEntry& other : journal.entries) {
      if (&other == &e) break;
      std::string a = other.name, b = e.name;
      for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (char& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (a == b) first = false;
    }
    bool exists = false;
    if (!first || !files.Exists(e.name, &exists).ok() || !exists) continue;
    if (files.Contents(e.name) != e.bytes) Broke("a file is not as the journal kept it");
  }
}

}  // namespace
}  // namespace checkbook

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkbook::Check(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
