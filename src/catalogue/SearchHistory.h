#pragma once

#include <QString>
#include <array>

// One set of search filters as the history keeps it.
struct SearchFilterSet
{
    QString hizliArama;
    bool kampanya = false;
    bool yeni = false;
    int durumIndex = 0; // item index of the stock-status box
    QString marka;
    QString aracMarka;
    QString aracModel;
    QString orjinalKodu;
    QString grupKodu;

    bool operator==(const SearchFilterSet &) const = default;
};

// The previous searches of the running program: 21 entries, index 20 the
// newest, 0 the oldest, all empty at start.
class SearchHistory
{
public:
    static constexpr int Size = 21;

    // Drops entry 0, moves the others down and stores f as entry 20.
    void push(const SearchFilterSet &f);
    // "<": the cursor goes to 20 from 0, otherwise one back; the entry there.
    const SearchFilterSet &previous();
    void resetCursor() { m_cursor = 0; }
    int cursor() const { return m_cursor; }
    const SearchFilterSet &entry(int i) const { return m_entries[size_t(i)]; }

private:
    std::array<SearchFilterSet, Size> m_entries {};
    int m_cursor = 0;
};
