#pragma once

#include "base/JsonCoding.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kx {

// An ordered list of records whose copies share the records they have in
// common. Each record is immutable once in the list; changing one puts a new
// record in its place. A copy of the list therefore costs one pointer per
// record, which lets a store hand a snapshot of a large list to a background
// writer while the main thread goes on changing its own list.
template<class T> class RecordList {
public:
    using Ptr = std::shared_ptr<const T>;

private:
    // A deque: records taken in one by one go to the front (a sync down, new
    // records), and a vector would move every slot for each of them.
    using Slots = std::deque<Ptr>;

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        explicit const_iterator(typename Slots::const_iterator it) : m_it(it) {}

        reference operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        reference operator[](difference_type n) const { return *m_it[n]; }
        const_iterator& operator++() { ++m_it; return *this; }
        const_iterator operator++(int) { auto old = *this; ++m_it; return old; }
        const_iterator& operator--() { --m_it; return *this; }
        const_iterator operator--(int) { auto old = *this; --m_it; return old; }
        const_iterator& operator+=(difference_type n) { m_it += n; return *this; }
        const_iterator& operator-=(difference_type n) { m_it -= n; return *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_it - b.m_it; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_it == b.m_it; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_it <=> b.m_it; }

    private:
        typename Slots::const_iterator m_it;
    };

    RecordList() = default;
    explicit RecordList(std::vector<T> records)
    {
        for (auto& r : records)
            m_slots.push_back(std::make_shared<const T>(std::move(r)));
    }
    // A copy (a snapshot for the writer) takes the records, not the index of
    // their ids: it makes its own when it is first asked for an id.
    RecordList(const RecordList& other) : m_slots(other.m_slots) {}
    RecordList& operator=(const RecordList& other)
    {
        if (this != &other) {
            m_slots = other.m_slots;
            indexVerwerfen();
        }
        return *this;
    }
    RecordList(RecordList&&) noexcept = default;
    RecordList& operator=(RecordList&&) noexcept = default;

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    const T& operator[](std::size_t i) const { return *m_slots[i]; }
    const T& front() const { return *m_slots.front(); }
    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }

    // Index of the first record that satisfies pred.
    template<class Pred> std::optional<std::size_t> indexWhere(Pred pred) const
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (pred(*m_slots[i]))
                return i;
        return std::nullopt;
    }

    // Index of the first record with this id, in constant time.
    std::optional<std::size_t> indexOf(const QString& id) const
    {
        indexBauen();
        const auto it = m_index.constFind(id);
        if (it == m_index.constEnd())
            return std::nullopt;
        return std::size_t(*it - m_erster);
    }
    const T* find(const QString& id) const
    {
        const auto i = indexOf(id);
        return i ? m_slots[*i].get() : nullptr;
    }

    void replace(std::size_t i, T record) { replace(i, std::make_shared<const T>(std::move(record))); }
    void replace(std::size_t i, Ptr record)
    {
        const bool gleicheId = m_slots[i]->id == record->id;
        m_slots[i] = std::move(record);
        if (!gleicheId)
            indexVerwerfen();
    }
    void insert(std::size_t i, T record)
    {
        if (i == 0)
            return prepend(std::move(record));
        if (i == m_slots.size())
            return append(std::move(record));
        m_slots.insert(m_slots.begin() + std::ptrdiff_t(i), std::make_shared<const T>(std::move(record)));
        indexVerwerfen();
    }
    // At either end the index follows in constant time: the keys of the
    // records already there stay, only where the list starts moves.
    void prepend(T record)
    {
        m_slots.insert(m_slots.begin(), std::make_shared<const T>(std::move(record)));
        --m_erster;
        if (m_indexGueltig)
            m_index.insert(m_slots.front()->id, m_erster);
    }
    void append(T record)
    {
        m_slots.push_back(std::make_shared<const T>(std::move(record)));
        // A record with the same id further up stays the first.
        if (m_indexGueltig && !m_index.contains(m_slots.back()->id))
            m_index.insert(m_slots.back()->id, m_erster + std::ptrdiff_t(m_slots.size()) - 1);
    }

    // Removes every record that satisfies pred; answers how many went.
    template<class Pred> std::size_t removeWhere(Pred pred)
    {
        const auto weg = std::size_t(std::erase_if(m_slots, [&](const Ptr& p) { return pred(*p); }));
        if (weg > 0)
            indexVerwerfen();
        return weg;
    }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    // One pointer per record, valid while this list (or a copy) holds them.
    std::vector<const T*> zeiger() const
    {
        std::vector<const T*> out;
        out.reserve(m_slots.size());
        for (const Ptr& p : m_slots)
            out.push_back(p.get());
        return out;
    }

    // Lays the records of `neuere` over this list: each replaces the record
    // with its id, the others go to the front in their order. For records
    // made in memory while the list was still being read from its file.
    void ueberlagern(const RecordList& neuere)
    {
        std::vector<Ptr> vorne;
        for (const Ptr& record : neuere.m_slots) {
            if (const auto gleich = indexOf(record->id))
                m_slots[*gleich] = record;
            else
                vorne.push_back(record);
        }
        m_slots.insert(m_slots.begin(), vorne.begin(), vorne.end());
        indexVerwerfen();
    }

    // The shared record itself: the same pointer in every copy of the list
    // until the record is replaced.
    const Ptr& shared(std::size_t i) const { return m_slots[i]; }

    friend bool operator==(const RecordList& a, const RecordList& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a.m_slots[i] != b.m_slots[i] && !(*a.m_slots[i] == *b.m_slots[i]))
                return false;
        return true;
    }

private:
    void indexVerwerfen()
    {
        m_indexGueltig = false;
        m_index.clear();
    }
    void indexBauen() const
    {
        if (m_indexGueltig)
            return;
        m_erster = 0;
        m_index.clear();
        m_index.reserve(qsizetype(m_slots.size()));
        for (std::size_t i = m_slots.size(); i-- > 0;)
            m_index.insert(m_slots[i]->id, std::ptrdiff_t(i)); // backwards: the first of an id wins
        m_indexGueltig = true;
    }

    Slots m_slots;
    // Each id's key; a record's position is its key less m_erster. Made on
    // the first lookup, kept at both ends, made again after other changes.
    mutable QHash<QString, std::ptrdiff_t> m_index;
    mutable std::ptrdiff_t m_erster = 0;
    mutable bool m_indexGueltig = false;
};

// A whole file that is an array of records, for a store that reworks the
// records before it keeps them.
template<class T> struct RecordArray {
    std::vector<T> records;
};

// Both read strictly, like a vector: one unreadable record makes the whole
// array unreadable. As whole documents they are read element by element
// (see decodeElements), a large one on several threads.
template<class T> struct JsonArrayDocument<RecordArray<T>> {
    using Element = T;
    static RecordArray<T> make(std::vector<T> records) { return {std::move(records)}; }
};

template<class T> struct JsonArrayDocument<RecordList<T>> {
    using Element = T;
    static RecordList<T> make(std::vector<T> records) { return RecordList<T>(std::move(records)); }
};

template<class T> struct JsonCodec<RecordArray<T>> {
    static std::optional<RecordArray<T>> read(const JsonValue& v)
    {
        auto records = JsonCodec<std::vector<T>>::read(v);
        if (!records)
            return std::nullopt;
        return JsonArrayDocument<RecordArray<T>>::make(std::move(*records));
    }
};

template<class T> struct JsonCodec<RecordList<T>> {
    static std::optional<RecordList<T>> read(const JsonValue& v)
    {
        auto records = JsonCodec<std::vector<T>>::read(v);
        if (!records)
            return std::nullopt;
        return JsonArrayDocument<RecordList<T>>::make(std::move(*records));
    }
    static void write(JsonWriter& w, const RecordList<T>& list)
    {
        w.beginArray();
        for (const auto& record : list)
            JsonCodec<T>::write(w, record);
        w.endArray();
    }
};

} // namespace kx
