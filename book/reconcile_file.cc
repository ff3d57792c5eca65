/*
 * Turns a ReconcileFile into a run of equal-length records and back, and carries it between memory
 * and disk. Encoding writes a header, then the open session, the offer and the last finish where
 * they are set; the main record of a section holds a count, and that many entry records follow it.
 * Decoding walks the same order with Reader, so the two functions and the offsets they share must
 * change together. ReadReconcileFile and WriteReconcileFile wrap the two with the file handling,
 * while OfferStatement works on the struct alone and leaves the writing to its caller.
 */
#include "book/reconcile_file.h"

#include <algorithm>
#include <memory>

#include "book/reconcile.h"
#include "foundation/int16.h"
#include "foundation/record_io.h"
#include "foundation/text.h"
#include "foundation/write_aside.h"

namespace checkbook {

namespace {

constexpr size_t kLength = kReconcileRecordLength;
// Used as sizeof kMagic - 1, 11 characters without the final NUL, which fill bytes 1 to 11 right
// up to the account at 12. A longer text would run into the account field.
constexpr char kMagic[] = "RECONCILE 1";  // the layout and its version

// Record types, byte 0 of every record.
constexpr char kHeaderType = 'H', kOpenType = 'S', kFinishingType = 'F', kTickType = 'T';
constexpr char kLastType = 'L', kMarkedType = 'M', kOfferType = 'O';

// Header: type 1, magic 11, account 7.
constexpr size_t kMagicOffset = 1, kAccountOffset = 12;
// Session: type 1, date 6, balance 8, later 1, count 2, mark 2, balance 8, date 6.
constexpr size_t kDateOffset = 1, kBalanceOffset = 7, kLaterOffset = 15, kCountOffset = 16;
// Only an F record gives these three a meaning. An S record keeps the mark and date blank, and an
// O record leaves the whole stretch blank.
constexpr size_t kFinishMarkOffset = 18, kBeforeOffset = 20, kBeforeDateOffset = 28;
// Last finish: type 1, date 6, balance 8, finish date 6, mark 2, count 2,
// balance before 8, its date 6, balance after 8.
constexpr size_t kFinishDateOffset = 15, kLastMarkOffset = 21, kLastCountOffset = 23;
constexpr size_t kLastBeforeOffset = 25, kLastBeforeDateOffset = 33, kAfterOffset = 39;
// Entry: type 1, record 2, the entry's 85 bytes.
constexpr size_t kRecordOffset = 1, kEntryOffset = 3;

// A record starts at its full length in spaces, so fields left unset and the tail read as blank
// text.
std::string Blank(char type) {
  std::string r(kLength, ' ');
  r[0] = type;
  return r;
}

// The record number goes into 16 signed bits, so it has to be 32767 or less. The entry's bytes
// must be exactly kCheckRecordLength long: replace() would otherwise change the length of the
// record and shift whatever follows it.
std::string EntryRecord(char type, const TickedEntry& t) {
  std::string r = Blank(type);
  EncodeInt16(static_cast<int16_t>(t.record), &r, kRecordOffset);
  r.replace(kEntryOffset, kCheckRecordLength, t.entry.bytes());
  return r;
}

// Counts share the 16 signed bits of record numbers, so a section can announce at most 32767
// entries.
void PutCount(size_t count, std::string* r, size_t offset) {
  EncodeInt16(static_cast<int16_t>(count), r, offset);
}

// Reads records in order, each of a type, refusing what does not fit.
class Reader {
 public:
  // Keeps a view and no copy, so the bytes must outlive the reader and the records it hands out.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  // The '\0' at the end equals no record type. An optional section is thus simply absent there,
  // and a missing entry fails the type test without a separate check for the end.
  char next_type() const { return done() ? '\0' : bytes_[at_]; }
  // Does not test for the end itself: callers look at next_type() first, or have checked the
  // header as the decoder has. With a size that is a multiple of kLength, the slice is then a full
  // record.
  std::string_view Take() {
    std::string_view r = bytes_.substr(at_, kLength);
    at_ += kLength;
    return r;
  }
  // How many records have been taken. Here() adds 1 to name the next one, counting from 1: with
  // the header and a session taken, number() is 2 and Here() is "3".
  int number() const { return static_cast<int>(at_ / kLength); }

  // `count` entry records of `type`.
  Status Entries(char type, int count, std::vector<TickedEntry>* out) {
    // The bytes FF FF decode to -1. Without this test the loop would run no times and a damaged
    // count would pass for an empty list.
    if (count < 0) return Status::Corruption("A COUNT BELOW 0 AT RECORD " + Here() + ".");
    for (int i = 0; i < count; ++i) {
      // Tested before taking, so a count that is too high stops at the next section's record or at
      // the end. One that is too low leaves entry records behind, which DecodeReconcileFile
      // refuses at its close.
      if (next_type() != type) {
        return Status::Corruption("RECORD " + Here() + " SHOULD BE OF TYPE " +
                                  std::string(1, type) + ".");
      }
      std::string_view r = Take();
      // The entry gets its own string of the 85 bytes, so it stays valid once the file's bytes are
      // gone.
      out->push_back({DecodeInt16(r, kRecordOffset),
                      CheckEntry(std::string(r.substr(kEntryOffset, kCheckRecordLength)))});
    }
    return Status::Ok();
  }
  std::string Here() const { return std::to_string(number() + 1); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

FileSpec ReconcileFileSpec(const AccountBook& book) { return book.side_file(SideFile::kReconcile); }

FileSpec ReconcileWorkSpec(const AccountBook& book) {
  return book.side_file(SideFile::kReconcileWork);
}

// The order session, offer, last is part of the layout, since decoding looks for each section once
// and in that order. `finishing` is written only inside a session; set without one, it leaves no
// trace in the bytes.
std::string EncodeReconcileFile(const ReconcileFile& file, std::string_view account) {
  std::string out = Blank(kHeaderType);
  PutField(&out, kMagicOffset, sizeof kMagic - 1, kMagic);
  PutField(&out, kAccountOffset, 7, account);
  if (file.session) {
    const StatementSession& s = *file.session;
    // The type byte alone tells a session being finished from an open one, and decoding fills
    // `finishing` only on seeing F.
    std::string r = Blank(file.finishing ? kFinishingType : kOpenType);
    PutField(&r, kDateOffset, 6, s.statement_date);
    s.statement_balance.ToMbf(&r, kBalanceOffset);
    r[kLaterOffset] = s.show_later ? 'Y' : 'N';
    PutCount(s.ticked.size(), &r, kCountOffset);
    if (file.finishing) {
      PutField(&r, kFinishMarkOffset, 2, file.finishing->mark);
      file.finishing->reconciled_before.ToMbf(&r, kBeforeOffset);
      PutField(&r, kBeforeDateOffset, 6, file.finishing->reconcile_date_before);
    } else {
      // An S record has no balance before, so the field gets the zero amount, eight zero bytes, in
      // place of the blanks.
      Amount().ToMbf(&r, kBeforeOffset);
    }
    out += r;
    for (const TickedEntry& t : s.ticked) out += EntryRecord(kTickType, t);
  }
  if (file.offer) {
    const StatementSession& o = *file.offer;
    std::string r = Blank(kOfferType);
    PutField(&r, kDateOffset, 6, o.statement_date);
    o.statement_balance.ToMbf(&r, kBalanceOffset);
    r[kLaterOffset] = o.show_later ? 'Y' : 'N';
    PutCount(o.ticked.size(), &r, kCountOffset);
    out += r;
    for (const TickedEntry& t : o.ticked) out += EntryRecord(kTickType, t);
  }
  // Laid out differently from a session after the balance: the finish date and the mark come
  // first, so the count sits at 23 and not at 16. Its entries are of type M.
  if (file.last) {
    const FinishedReconciliation& l = *file.last;
    std::string r = Blank(kLastType);
    PutField(&r, kDateOffset, 6, l.statement_date);
    l.statement_balance.ToMbf(&r, kBalanceOffset);
    PutField(&r, kFinishDateOffset, 6, l.finish_date);
    PutField(&r, kLastMarkOffset, 2, l.mark);
    PutCount(l.marked.size(), &r, kLastCountOffset);
    l.reconciled_before.ToMbf(&r, kLastBeforeOffset);
    PutField(&r, kLastBeforeDateOffset, 6, l.reconcile_date_before);
    l.reconciled_after.ToMbf(&r, kAfterOffset);
    out += r;
    for (const TickedEntry& t : l.marked) out += EntryRecord(kMarkedType, t);
  }
  return out;
}

// Works on a local `f` and moves it out at the very end. As *file is cleared first, any refusal
// leaves the caller an empty ReconcileFile, not half of one.
Status DecodeReconcileFile(std::string_view bytes, ReconcileFile* file) {
  *file = ReconcileFile();
  // An empty input passes the length test, 0 being a multiple of kLength, so it is refused by name
  // before bytes[0] is read. Past this point at least one whole record is there.
  if (bytes.size() % kLength != 0 || bytes.empty() || bytes[0] != kHeaderType ||
      bytes.substr(kMagicOffset, sizeof kMagic - 1) != kMagic) {
    return Status::Corruption("IT IS NOT A RECONCILE FILE OF THIS LAYOUT.");
  }
  Reader in(bytes);
  (void)in.Take();
  ReconcileFile f;
  // Each section is optional and looked for once. A record out of its order matches none of the
  // three tests and is left for the check at the end.
  if (in.next_type() == kOpenType || in.next_type() == kFinishingType) {
    std::string_view r = in.Take();
    StatementSession s;
    s.statement_date = std::string(r.substr(kDateOffset, 6));
    s.statement_balance = Amount::FromMbf(r, kBalanceOffset);
    s.show_later = r[kLaterOffset] == 'Y';
    if (r[0] == kFinishingType) {
      f.finishing = FinishStart{std::string(r.substr(kFinishMarkOffset, 2)),
                                Amount::FromMbf(r, kBeforeOffset),
                                std::string(r.substr(kBeforeDateOffset, 6))};
    }
    // Returns from this function on a bad entry, before the session is stored in `f`.
    CHECKBOOK_RETURN_IF_ERROR(in.Entries(kTickType, DecodeInt16(r, kCountOffset), &s.ticked));
    f.session = std::move(s);
  }
  // Read like a session up to the count; the bytes after it carry nothing for an offer.
  if (in.next_type() == kOfferType) {
    std::string_view r = in.Take();
    StatementSession o;
    o.statement_date = std::string(r.substr(kDateOffset, 6));
    o.statement_balance = Amount::FromMbf(r, kBalanceOffset);
    o.show_later = r[kLaterOffset] == 'Y';
    CHECKBOOK_RETURN_IF_ERROR(in.Entries(kTickType, DecodeInt16(r, kCountOffset), &o.ticked));
    f.offer = std::move(o);
  }
  if (in.next_type() == kLastType) {
    std::string_view r = in.Take();
    FinishedReconciliation l;
    l.statement_date = std::string(r.substr(kDateOffset, 6));
    l.statement_balance = Amount::FromMbf(r, kBalanceOffset);
    l.finish_date = std::string(r.substr(kFinishDateOffset, 6));
    l.mark = std::string(r.substr(kLastMarkOffset, 2));
    l.reconciled_before = Amount::FromMbf(r, kLastBeforeOffset);
    l.reconcile_date_before = std::string(r.substr(kLastBeforeDateOffset, 6));
    l.reconciled_after = Amount::FromMbf(r, kAfterOffset);
    CHECKBOOK_RETURN_IF_ERROR(in.Entries(kMarkedType, DecodeInt16(r, kLastCountOffset), &l.marked));
    f.last = std::move(l);
  }
  // Catches whatever the sections did not consume: an unknown type, a repeated or misplaced
  // section, or surplus entries. With two ticks behind a count of 1, the header, session and first
  // tick are taken and the message names record 4.
  if (!in.done()) {
    return Status::Corruption("RECORD " + in.Here() + " IS OF NO TYPE EXPECTED THERE.");
  }
  *file = std::move(f);
  return Status::Ok();
}

// A first offer starts with no ticks, so that its own go through the same loop as later ones.
// `show_later` stays as the first offer set it.
void OfferStatement(const StatementSession& offered, ReconcileFile* file) {
  if (!file->offer)
    file->offer =
        StatementSession{offered.statement_date, offered.statement_balance, offered.show_later, {}};
  StatementSession& o = *file->offer;
  // Compared as yyyymmdd numbers, since as MMDDYY text "123187" would sort after "010188".
  // Equality counts as later, so a second download of the same day brings its balance; one without
  // a readable date orders as 0 and does not displace a dated one.
  if (DateOrder(offered.statement_date) >= DateOrder(o.statement_date)) {
    o.statement_date = offered.statement_date;
    o.statement_balance = offered.statement_balance;
  }
  // Matched by record number alone, and the tick already held keeps its bytes. Ticks 5 and 9
  // followed by 9 and 12 give 5, 9 and 12, with the first 9.
  for (const TickedEntry& t : offered.ticked) {
    const bool known = std::any_of(o.ticked.begin(), o.ticked.end(),
                                   [&](const TickedEntry& k) { return k.record == t.record; });
    if (!known) o.ticked.push_back(t);
  }
  std::sort(o.ticked.begin(), o.ticked.end(),
            [](const TickedEntry& a, const TickedEntry& b) { return a.record < b.record; });
}

Status ReadReconcileFile(Files& files, const AccountBook& book, ReconcileFile* file) {
  *file = ReconcileFile();
  const FileSpec record_file = ReconcileFileSpec(book);
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(record_file.name, &exists));
  if (!exists) return Status::Ok();
  // Read whole, past the record limit of the account files: a session and a
  // finish can each hold every entry of a full register.
  std::unique_ptr<RecordFile> f;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(record_file.name, record_file.record_length, Files::OpenMode::kReadOnly, &f));
  int64_t count = 0;
  std::string bytes;
  Status s = f->CountRecords(&count);
  // A file of no records skips the read, and its empty bytes are then refused by the decoder.
  if (s.ok() && count > 0) s = f->ReadRange(1, static_cast<int>(count), &bytes);
  // Counting and reading keep their status in `s` instead of returning at once, so the file comes
  // to its close after a failure too.
  CHECKBOOK_RETURN_IF_ERROR(CloseAfter(*f, s));
  s = DecodeReconcileFile(bytes, file);
  // The decoder sees bytes only, so the name of the file is put before its message here.
  if (!s.ok()) return Status::Corruption(record_file.name + ": " + s.message());
  return Status::Ok();
}

Status WriteReconcileFile(Files& files, const AccountBook& book, const ReconcileFile& file) {
  const FileSpec record_file = ReconcileFileSpec(book), work = ReconcileWorkSpec(book);
  // A header alone would decode too, but having no file is how nothing to keep is stored, and
  // ReadReconcileFile takes it so.
  if (file.empty()) return DeleteIfPresent(files, record_file.name);
  // It holds entries of the register: never open to more users than it is.
  return WriteAside(files, {record_file, work, book.check_file().name},
                    EncodeReconcileFile(file, book.account()));
}

}  // namespace checkbook
