#pragma once
// Prepared statements of one connection, kept by their text so that a
// statement run again (one INSERT per logged sample set) is not prepared
// again. Holds at most kCapacity statements; the one used longest ago makes
// room for a new one. Internal to the database classes.

#include "platform/db/OdbcStatement.h"

#include <list>
#include <string>
#include <unordered_map>

class COdbcStatementCache {
public:
    static constexpr size_t kCapacity = 32;

    // The prepared statement of the text, or null when there is none.
    SQLHSTMT Find(const std::string& sql);
    // Keeps the prepared statement of the text.
    void Add(const std::string& sql, COdbcStatement statement);
    // Frees the statement of the text, when there is one.
    void Remove(const std::string& sql);
    void Clear();
    size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string m_sql;
        COdbcStatement m_statement;
    };
    // Most recently used first.
    std::list<Entry> m_entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};
