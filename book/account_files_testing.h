// A test book's account files loaded whole, as a report loads them before it
// builds its figures.
#ifndef CHECKBOOK_BOOK_ACCOUNT_FILES_TESTING_H_
#define CHECKBOOK_BOOK_ACCOUNT_FILES_TESTING_H_

#include <gtest/gtest.h>

#include "book/account_book.h"
#include "book/account_files.h"
#include "book/book_testing.h"
#include "foundation/fake_platform.h"

namespace checkbook {

class LoadedAccountFiles {
 public:
  // `book` installed in memory; `change`, when given, then changes its files
  // (to damage them) before all four are loaded.
  template <typename Change>
  LoadedAccountFiles(const TestBook& book, Change change)
      : book_(book.Book()), files_(fake_, book_) {
    book.Install(fake_);
    change(fake_);
    for (Status s :
         {files_.LoadIndex(), files_.LoadLedger(), files_.LoadChecks(), files_.LoadGroups()}) {
      EXPECT_TRUE(s.ok()) << s.message();
    }
  }
  explicit LoadedAccountFiles(const TestBook& book) : LoadedAccountFiles(book, [](FakeFiles&) {}) {}

  const AccountFiles& files() const { return files_; }

 private:
  FakeFiles fake_;
  AccountBook book_;
  AccountFiles files_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_FILES_TESTING_H_
