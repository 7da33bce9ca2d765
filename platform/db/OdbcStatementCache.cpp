#include "platform/db/OdbcStatementCache.h"

SQLHSTMT COdbcStatementCache::Find(const std::string& sql)
{
    auto found = m_index.find(sql);
    if (found == m_index.end())
        return SQL_NULL_HSTMT;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->m_statement.Get();
}

void COdbcStatementCache::Add(const std::string& sql, COdbcStatement statement)
{
    Remove(sql);
    if (m_entries.size() >= kCapacity) {
        m_index.erase(m_entries.back().m_sql);
        m_entries.pop_back();
    }
    m_entries.push_front(Entry{sql, std::move(statement)});
    m_index[sql] = m_entries.begin();
}

void COdbcStatementCache::Remove(const std::string& sql)
{
    auto found = m_index.find(sql);
    if (found == m_index.end())
        return;
    m_entries.erase(found->second);
    m_index.erase(found);
}

void COdbcStatementCache::Clear()
{
    m_index.clear();
    m_entries.clear();
}
