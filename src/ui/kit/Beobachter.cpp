/*
 * Filters a store's signals down to one record. Signals with ids pass betrifft first, those
 * without go straight to pruefen, which asks m_vergleich whether the record differs from the state
 * last seen and only then nudges m_nachzug to run the screen's callback. A new day skips the
 * comparison, since the record itself has not changed.
 */
#include "ui/kit/Beobachter.h"

#include "base/Tageswechsel.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Nachzug.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace kx {

template<class Lesen> Beobachter::Vergleich Beobachter::vergleichVon(Lesen lesen)
{
    using Wert = decltype(lesen(QString()));
    // Held by shared_ptr because a std::function may be copied: all copies then share one
    // remembered state.
    auto gesehen = std::make_shared<Wert>();
    return [lesen = std::move(lesen), gesehen](const QString& id) {
        Wert jetzt = lesen(id);
        if (jetzt == *gesehen)
            return false;
        *gesehen = std::move(jetzt);
        return true;
    };
}

Beobachter::Beobachter(Store& store, QString id, QWidget* ansicht, Vergleich vergleich, std::function<void()> folgen)
    : QObject(ansicht)
    , m_id(std::move(id))
    , m_vergleich(std::move(vergleich))
    , m_nachzug(new Nachzug(ansicht, std::move(folgen)))
{
    // Called for its side effect: it remembers the present state, so the first signal is compared
    // with that and not with an empty value.
    m_vergleich(m_id);
    connect(&store, &Store::recordsChanged, this, &Beobachter::betrifft);
    connect(&store, &Store::recordsInserted, this, &Beobachter::betrifft);
    connect(&store, &Store::recordsRemoved, this, &Beobachter::betrifft);
    connect(&store, &Store::geladen, this, &Beobachter::pruefen);
    // What a record's screen shows of it weighs dates against today (due,
    // overdue, "Heute", working days left): a new day is a change too.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, m_nachzug, &Nachzug::anstossen);
}

Beobachter* Beobachter::projekt(ProjectStore& store, const QString& id, QWidget* ansicht, std::function<void()> folgen)
{
    auto* b = new Beobachter(store, id, ansicht, vergleichVon([&store](const QString& id) { return store.geteilt(id); }),
                             std::move(folgen));
    // Changes of many projects at once (a sync, a load) come without ids.
    connect(&store, &ProjectStore::projectsChanged, b, &Beobachter::pruefen);
    // The caller need not delete it: the observer is a child of ansicht.
    return b;
}

Beobachter* Beobachter::meeting(SessionStore& store, const QString& id, QWidget* ansicht, std::function<void()> folgen)
{
    auto* b = new Beobachter(store, id, ansicht, vergleichVon([&store](const QString& id) { return store.geteilt(id); }),
                             std::move(folgen));
    connect(&store, &SessionStore::sessionsChanged, b, &Beobachter::pruefen);
    return b;
}

Beobachter* Beobachter::person(PersonStore& store, const QUuid& id, QWidget* ansicht, std::function<void()> folgen)
{
    // The pool keeps plain values: compare the person itself.
    const auto lesen = [&store](const QString& id) {
        const Person* p = store.person(QUuid::fromString(id));
        // A missing person reads as nullopt, so adding or removing the person counts as a
        // difference too.
        return p ? std::optional<Person>(*p) : std::nullopt;
    };
    auto* b = new Beobachter(store, PersonStore::idText(id), ansicht, vergleichVon(lesen), std::move(folgen));
    connect(&store, &PersonStore::poolChanged, b, &Beobachter::pruefen);
    return b;
}

void Beobachter::setId(const QString& id)
{
    if (id == m_id)
        return;
    m_id = id;
    // Remembers the new record's state and ignores the answer; the screen must follow even if both
    // records compare equal.
    m_vergleich(m_id);
    m_nachzug->anstossen();
}

bool Beobachter::faellig() const
{
    return m_nachzug->faellig();
}

void Beobachter::nachholen()
{
    m_nachzug->jetzt();
}

void Beobachter::betrifft(const QStringList& ids)
{
    if (ids.contains(m_id))
        pruefen();
}

void Beobachter::pruefen()
{
    // The comparison stores what it saw, so a change announced by two signals nudges once: the
    // second check finds no difference.
    if (m_vergleich(m_id))
        m_nachzug->anstossen();
}

} // namespace kx
