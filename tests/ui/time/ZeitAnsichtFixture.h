/*
 * Gives the time view tests real stores, a sync engine and a tracker, along with builders for
 * projects, tasks, people and entries. The clock is fixed before any of them is built, and they
 * are taken down in reverse order. The builders write through the stores and hand back copies, so
 * a Project held by a test goes stale with later changes and must be read again. Two free
 * functions read a menu's texts and find an entry by its text.
 */
#pragma once

#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "sync/SyncEngine.h"
#include "time/ZeitTestHilfe.h"
#include "time/ZeitTracker.h"
#include "ui/time/ZeitUmgebung.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace kx::test {

// The stores, the sync engine and the tracker the time panels read, over
// files in a private folder, with the clock fixed in Berlin.
class ZeitAnsichtFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        uhrAuf("2026-07-29 10:00");
        projekte = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        sync = std::make_unique<SyncEngine>();
        zeit = std::make_unique<ZeitTracker>(*projekte);
    }

    void TearDown() override
    {
        // The tracker was built on *projekte, so it goes before the project store. The base class
        // comes last, after everything that was set up on top of it.
        zeit.reset();
        sync.reset();
        personen.reset();
        projekte.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    ZeitUmgebung umgebung() { return {*projekte, *personen, *sync, *zeit, UserDefaults::shared()}; }

    // A project created at the given local time, with the clock put back afterwards.
    Project projekt(const QString& name, const char* angelegt = "2026-07-01 09:00")
    {
        const QDateTime vorher = Clock::now();
        uhrAuf(angelegt);
        Project p = projekte->create(name);
        projekte->flush(); // the data folder exists from here on, as after any first save
        Clock::setFixed(vorher);
        return *projekte->project(p.id);
    }

    // Appends to the caller's copy, stores that copy as a whole and refreshes p from the store. p
    // should therefore be current: an entry added through imEingang() since p was read is not part
    // of what update() receives.
    ProjektAufgabe aufgabe(Project& p, const QString& titel,
                           ProjektAufgabe::Art art = ProjektAufgabe::Art::task,
                           ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.art = art;
        a.status = status;
        p.aufgaben.push_back(a);
        projekte->update(p);
        p = *projekte->project(p.id);
        // back() is the new task only as long as the store keeps the order of the tasks.
        return p.aufgaben.back();
    }

    // A pool person linked to the signed-in account.
    Person anmelden(const QString& name = QStringLiteral("Anna Berg"))
    {
        Person ich;
        ich.id = QUuid::createUuid();
        ich.name = name;
        // The same id in the pool person and in the account below is what makes this person the
        // own one.
        ich.benutzerId = QStringLiteral("benutzer-1");
        auto liste = personen->personen();
        liste.push_back(ich);
        personen->setPersonen(liste);
        personen->save();
        ServerKonto konto;
        konto.url = QStringLiteral("http://127.0.0.1:9");
        konto.benutzerId = QStringLiteral("benutzer-1");
        sync->setKonto(konto);
        return ich;
    }

    // Leaves benutzerId unset, so this person is in the pool without matching the account that
    // anmelden() sets.
    Person fremd(const QString& name)
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        auto liste = personen->personen();
        liste.push_back(p);
        personen->setPersonen(liste);
        personen->save();
        return p;
    }

    static Taetigkeit eintrag(double stunden, Date datum, std::optional<QUuid> person = std::nullopt)
    {
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.datum = datum;
        t.erstelltAm = datum;
        t.stunden = stunden;
        t.personId = person;
        return t;
    }

    // Changes the stored project by id, so no current copy is needed. Entries are appended, which
    // makes the order of calls the stored order that the sorting tests rely on.
    void imEingang(const QString& projektId, const Taetigkeit& t)
    {
        EXPECT_TRUE(projekte->aendern(projektId, [&](Project& p) { p.zeitEingang.push_back(t); }));
    }

    const Project& gespeichert(const QString& id) const { return *projekte->project(id); }

    std::unique_ptr<ProjectStore> projekte;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SyncEngine> sync;
    std::unique_ptr<ZeitTracker> zeit;
};

// The visible texts of a menu's entries (separators as "—").
inline QStringList menuTexte(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions())
        out.append(a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

// Compares the whole text, so a name with "&" must be passed as the menu holds it, "&&". The first
// match wins, and null comes back if there is none.
inline QAction* menuEintrag(const QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace kx::test
