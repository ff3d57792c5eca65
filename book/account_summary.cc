/*
 * Lists ledger accounts with a total each by walking the ledger index, which gives them in code
 * order whatever their order in the ledger file. The four public functions share one template and
 * differ only in which accounts they admit and whether the total is the stored one or that of a
 * period.
 */
#include "book/account_summary.h"

namespace checkbook {

namespace {

bool IsDeduction(const LedgerRecord& account) {
  return account.Classify().ledger_class == LedgerClass::kDeduction;
}

template <typename Listed>
AccountSummary Summary(const AccountFiles& files, const Listed& listed,
                       const PeriodLedger* period = nullptr) {
  AccountSummary summary;
  summary.index_empty = files.index_end() < 2;
  // Index record 1 is the header, so accounts start at 2 and an end below 2 means none.
  for (int i = 2; i <= files.index_end(); ++i) {
    const LedgerRecord* account = files.IndexedLedger(i);
    if (account && listed(*account)) {
      summary.accounts.push_back(
          {account->name(), period ? period->Total(account->code()) : account->total()});
    }
  }
  return summary;
}

}  // namespace

AccountSummary BuildAccountSummary(const AccountFiles& files) {
  return Summary(files, [](const LedgerRecord&) { return true; });
}

AccountSummary BuildDeductionSummary(const AccountFiles& files) {
  return Summary(files, IsDeduction);
}

AccountSummary BuildPeriodSummary(const AccountFiles& files, const PeriodLedger& period) {
  return Summary(
      files, [](const LedgerRecord&) { return true; }, &period);
}

AccountSummary BuildPeriodDeductionSummary(const AccountFiles& files, const PeriodLedger& period) {
  return Summary(files, IsDeduction, &period);
}

}  // namespace checkbook
