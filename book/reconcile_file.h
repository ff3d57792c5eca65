// REGISTER's own side file for reconciling, beside the check file on the
// checkbook drive: "B:CHOME.RCN" for the account HOME. It keeps a statement
// left unfinished (its date, balance and ticked entries) and remembers the
// last finish so that it can be undone and reported; a finish under way is
// the book's journal's to take back, though a file from before may still say
// that one was. No other program reads it; without it nothing is lost but those.
// It is written aside ("B:CHOME.RCW", with the check file's mode, since it
// holds entries), flushed and put in place in a single rename, so that it is
// at every moment wholly old or wholly new. The layout is in doc/formats.md.
#ifndef CHECKBOOK_BOOK_RECONCILE_FILE_H_
#define CHECKBOOK_BOOK_RECONCILE_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_book.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// An entry of a reconciliation: its record number and its bytes when it was
// ticked (or marked), by which it is found again when records have moved.
struct TickedEntry {
  int record = 0;
  CheckEntry entry;
};

// A statement being reconciled.
struct StatementSession {
  std::string statement_date;  // MMDDYY
  Amount statement_balance;
  bool show_later = false;  // the entries dated after the statement are listed too
  std::vector<TickedEntry> ticked;
};

// What the finish of a session needs beyond the session: the mark it writes
// and the header's reconcile balance and date before it.
struct FinishStart {
  std::string mark;
  Amount reconciled_before;
  std::string reconcile_date_before;
};

// The last finished reconciliation.
struct FinishedReconciliation {
  std::string statement_date;
  Amount statement_balance;
  std::string finish_date;  // HELP.DAT's date when it was finished
  std::string mark;
  Amount reconciled_before;           // the header's reconcile balance before the finish
  std::string reconcile_date_before;  // and its date
  Amount reconciled_after;            // the header's after it
  std::vector<TickedEntry> marked;    // as they were marked
};

struct ReconcileFile {
  std::optional<StatementSession> session;
  // Set while `session` is being finished: a finish stopped there is
  // completed by the next reconcile.
  std::optional<FinishStart> finishing;
  std::optional<FinishedReconciliation> last;
  // A statement that a bank's download offers (its ending balance and the
  // entries it shows cleared), for the next reconcile to propose once no
  // statement is open.
  std::optional<StatementSession> offer;

  bool empty() const { return !session && !last && !offer; }
};

// Adds a download's statement to the file's offer: the later statement's
// date and balance (the new one's on the same day), the ticks of both, each
// record once.
void OfferStatement(const StatementSession& offered, ReconcileFile* file);

// "B:CHOME.RCN" and its work name "B:CHOME.RCW".
FileSpec ReconcileFileSpec(const AccountBook& book);
FileSpec ReconcileWorkSpec(const AccountBook& book);

// The bytes of the file, and back. Decoding refuses (Corruption, naming what
// is wrong) anything but a file this layout makes.
std::string EncodeReconcileFile(const ReconcileFile& file, std::string_view account);
Status DecodeReconcileFile(std::string_view bytes, ReconcileFile* file);

// Reads the account's side file; a missing one is an empty ReconcileFile.
Status ReadReconcileFile(Files& files, const AccountBook& book, ReconcileFile* file);
// Writes it aside, flushed, and renames it into place; an empty one removes
// the file instead.
Status WriteReconcileFile(Files& files, const AccountBook& book, const ReconcileFile& file);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_RECONCILE_FILE_H_
