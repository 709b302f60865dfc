/*
 * Keeps the fixed list of past filter sets: push shifts every entry down one slot, and previous
 * walks a wrapping cursor backwards.
 */
#include "catalogue/SearchHistory.h"

#include <algorithm>

void SearchHistory::push(const SearchFilterSet &f)
{
    std::move(m_entries.begin() + 1, m_entries.end(), m_entries.begin());
    m_entries[Size - 1] = f;
}

const SearchFilterSet &SearchHistory::previous()
{
    m_cursor = m_cursor == 0 ? Size - 1 : m_cursor - 1;
    return m_entries[size_t(m_cursor)];
}
