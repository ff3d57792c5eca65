// The OFX module's interface (ofx.so, foundation/module.h): libofx and its
// SGML parser, which only `checkbook import ofx` needs, kept out of every
// other command's start. ReadStatement (statement.h) loads it.
#ifndef CHECKBOOK_EXCHANGE_OFX_READER_H_
#define CHECKBOOK_EXCHANGE_OFX_READER_H_

#include <string>

#include "exchange/statement.h"
#include "foundation/module.h"

namespace checkbook::exchange {

// What libofx made of a download, beyond the statement it filled.
struct OfxRead {
  int result = 0;     // libofx's: 0 read, 1 read past an error, below 0 not read
  std::string fault;  // why a transaction cannot be taken ("transaction 3 has ..."); "" for none
  std::string said;   // what libofx wrote on standard error meanwhile
};

struct OfxReader {
  // Reads the download at `path` into `*statement`, which starts empty: its
  // accounts, transactions and warnings of what is read unlike a bank
  // writes it. The file has been scanned (ScanDownload) before.
  void (*read)(const char* path, Statement* statement, OfxRead* read);
};

inline constexpr Module kOfxModule = {"ofx.so", "checkbook_ofx_reader"};

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_OFX_READER_H_
