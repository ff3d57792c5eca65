// The five sorted index files of an account and their sort work files.
// Record 1 of an index holds a label and, in its last two bytes, the index's
// own EOF pointer (the last record in use: N entries give N + 1). Records 2 to
// the pointer are entries in ascending key order: a key field, then a 2-byte
// record number into the ledger file or the check file. A sort work file has
// the entry layout from record 1 on and no header.
#ifndef CHECKBOOK_FOUNDATION_INDEX_FILE_H_
#define CHECKBOOK_FOUNDATION_INDEX_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace checkbook {

enum class IndexKind { kLedger, kCheck, kGhost, kPhone, kDeposit };
constexpr IndexKind kIndexKinds[] = {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost,
                                     IndexKind::kPhone, IndexKind::kDeposit};

struct IndexLayout {
  IndexKind kind;
  char letter;            // file name prefix
  int record_length;      // key field, then the 2-byte record number
  int key_width;          // the sort key; the deposit key field adds the kind letter
  const char* work_file;  // on the default drive: "LIX.TXT"
  const char* title;      // "LEDGER INDEX": ALLOCATE's line, and every message naming it
};

const IndexLayout& GetIndexLayout(IndexKind kind);
// The title in small letters, for REBUILD's lines and `checkbook show`.
std::string LowerCaseTitle(IndexKind kind);

// The index that takes an entry of this kind letter: C check, G ghost, P phone,
// D, W and S deposit; none for any other letter. (Ledger records feed the
// ledger index.)
std::optional<IndexKind> EntryIndex(char kind_letter);

// Drive as given, a colon, the index letter, the account name, ".NDX":
// "B:LHOME.NDX".
std::string IndexFileName(IndexKind kind, std::string_view drive, std::string_view account);

// Record 1.
class IndexHeader {
 public:
  // Bytes of another length are cut or blank-filled to the record length.
  IndexHeader(IndexKind kind, std::string bytes);
  // What initialization writes: the label "LOF=>" cut to the key width ("LOF="
  // in the ledger index, "LOF==>" then "%" in the deposit index), pointer 1.
  static IndexHeader Fresh(IndexKind kind);

  IndexKind kind() const { return kind_; }
  const std::string& bytes() const { return bytes_; }
  std::string label() const { return bytes_.substr(0, bytes_.size() - 2); }
  // The last record in use; 1 is an empty index.
  int pointer() const;
  // A record number, 0 to 32767; the label is kept.
  void set_pointer(int record);

 private:
  IndexKind kind_;
  std::string bytes_;
};

// Records 2 on of an index, and every record of a work file.
class IndexEntry {
 public:
  // `key` is the key field: cut or blank-filled to record length - 2 (for the
  // deposit index the date key and the kind letter). `record` is 0 to 32767.
  IndexEntry(IndexKind kind, std::string_view key, int record);
  // A deposit-index entry from the 6-character YYMMDD key and the kind letter.
  static IndexEntry Deposit(std::string_view date_key, char kind_letter, int record);
  // Bytes of another length are cut or blank-filled to the record length.
  static IndexEntry Decode(IndexKind kind, std::string_view bytes);
  std::string Encode() const;
  // Appends to `out` the bytes Encode gives for IndexEntry(kind, key, record),
  // without making one: a scan makes one for each entry of a check file.
  static void AppendEncoded(IndexKind kind, std::string_view key, int record, std::string* out);

  IndexKind kind() const { return kind_; }
  // The whole key field.
  const std::string& key() const { return key_; }
  // What the index is ordered by, compared as unsigned bytes: the whole key
  // field, but for the deposit index the date alone.
  std::string_view sort_key() const;
  // The deposit index's kind letter; 0 for the other indices.
  char kind_letter() const;
  int record() const { return record_; }

 private:
  IndexKind kind_;
  std::string key_;
  int record_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_INDEX_FILE_H_
