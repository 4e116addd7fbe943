#pragma once

namespace store {

class Database;

// A transaction for the length of a scope: begun on construction, rolled
// back on leaving the scope unless commit() succeeded (or someone else, such
// as the error report, has ended it already). The roll-back on leaving keeps
// the database's error state, so the failure that made it necessary can
// still be reported.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether "begin transaction" succeeded; the error state tells why not.
    [[nodiscard]] bool begun() const { return m_begun; }
    [[nodiscard]] bool commit();
    // Undoes everything written since the beginning.
    void rollback();

private:
    Database& m_database;
    bool m_begun = false;
    bool m_ended = false;
};

} // namespace store
