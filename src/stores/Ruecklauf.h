#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace kx {

// Records the store let go of, kept to be copied over. Assigning a record
// into one that held a similar state reuses its buffers: a large project
// copied that way allocates next to nothing, where a fresh copy allocates
// every task's strings and lists anew.
//
// A record handed out through teilen() comes back here when its last
// holder lets go, on whatever thread that is. The newest `platz` are kept,
// since they come back late (a save still holds one) and a change may come
// first; an older one goes to `entsorgen`, so that freeing a large record
// never falls to the thread that happened to let go last. Once the
// Ruecklauf is gone, records are freed as usual.
template<class T> class Ruecklauf : public std::enable_shared_from_this<Ruecklauf<T>> {
public:
    using Entsorgen = void (*)(std::unique_ptr<T>);

    Ruecklauf(std::size_t platz, Entsorgen entsorgen) : m_platz(platz), m_entsorgen(entsorgen) {}

    // The record, shared and read-only, coming back here when released.
    std::shared_ptr<const T> teilen(T record)
    {
        std::weak_ptr<Ruecklauf> ruecklauf = this->weak_from_this();
        return std::shared_ptr<const T>(new T(std::move(record)), [ruecklauf](const T* frei) {
            // Made non-const above, so it may be changed again once nobody shares it.
            std::unique_ptr<T> eigen(const_cast<T*>(frei));
            if (const auto r = ruecklauf.lock())
                r->ablegen(std::move(eigen));
        });
    }

    // A copy of `quelle`, assigned over the record kept here when there is one.
    T kopie(const T& quelle)
    {
        std::unique_ptr<T> frei = nehmen();
        if (!frei)
            return T(quelle);
        *frei = quelle;
        return std::move(*frei);
    }

    std::size_t vorraetig() const
    {
        const std::lock_guard sperre(m_sperre);
        return m_frei.size();
    }

private:
    // The newest first: it is likely the closest to what is copied next.
    std::unique_ptr<T> nehmen()
    {
        const std::lock_guard sperre(m_sperre);
        if (m_frei.empty())
            return nullptr;
        std::unique_ptr<T> record = std::move(m_frei.back());
        m_frei.pop_back();
        return record;
    }

    void ablegen(std::unique_ptr<T> record)
    {
        std::unique_ptr<T> aeltester;
        {
            const std::lock_guard sperre(m_sperre);
            m_frei.push_back(std::move(record));
            if (m_frei.size() > m_platz) {
                aeltester = std::move(m_frei.front());
                m_frei.erase(m_frei.begin());
            }
        }
        if (aeltester)
            m_entsorgen(std::move(aeltester));
    }

    const std::size_t m_platz;
    const Entsorgen m_entsorgen;
    mutable std::mutex m_sperre;
    std::vector<std::unique_ptr<T>> m_frei;
};

} // namespace kx
