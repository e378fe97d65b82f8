#pragma once

#include "base/Clock.h"
#include "rules/Flows.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/RegelnKontext.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// A part of the rules area by its object name.
template<class T = QWidget> T* teil(const QObject* w, const char* name)
{
    T* t = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(t, nullptr) << name;
    return t;
}

// The text widgets of a card's shown hits, in order.
inline std::vector<QWidget*> trefferZeilen(const FlowKarte& k)
{
    std::vector<QWidget*> out;
    for (QWidget* w : k.findChildren<QWidget*>(QStringLiteral("trefferText")))
        if (w->isVisibleTo(&k))
            out.push_back(w);
    return out;
}

// A card's badges, in order.
inline std::vector<Kapsel*> badges(const FlowKarte& k)
{
    std::vector<Kapsel*> out;
    for (QWidget* b : teil<ZeilenListe>(&k, "flowBadges")->zeilen())
        out.push_back(static_cast<Kapsel*>(b));
    return out;
}

// The rule cards as shown, and the card of one rule (none when not shown).
inline std::vector<FlowKarte*> flowKarten(const QObject* w)
{
    std::vector<FlowKarte*> out;
    for (QWidget* k : teil<ZeilenListe>(w, "flowKarten")->zeilen())
        out.push_back(static_cast<FlowKarte*>(k));
    return out;
}
inline FlowKarte* flowKarte(const QObject* w, const QUuid& flowId)
{
    return static_cast<FlowKarte*>(teil<ZeilenListe>(w, "flowKarten")->zeile(flowId.toString(QUuid::WithoutBraces)));
}

// The stores of the rules tab in private folders, a pinned clock (a
// Wednesday), builders of tasks, gates and rules, and a fresh read of what
// projects.json holds.
class RegelnFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        ModalQuestion::reset();
        Clock::setFixed(jetzt);
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        sessions = std::make_unique<SessionStore>();
    }
    void TearDown() override
    {
        sessions.reset();
        personen.reset();
        projects.reset();
        ModalQuestion::reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    RegelnKontext kontext()
    {
        return {*projects, *personen, *sessions, [this](const QUuid& id) { geoeffnet.push_back(id); }};
    }

    // A project of that content put into the store.
    QString anlegen(Project p)
    {
        const Project neu = projects->create(p.name.isEmpty() ? QStringLiteral("Neubau") : p.name);
        p.id = neu.id;
        p.createdAt = neu.createdAt;
        projects->update(p);
        return p.id;
    }

    static ProjektAufgabe aufgabe(const QString& titel)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.art = ProjektAufgabe::Art::task;
        a.status = ProjektAufgabe::Status::geplant;
        return a;
    }
    // A task with an owner, so no owner rule hits it.
    static ProjektAufgabe vergeben(const QString& titel)
    {
        ProjektAufgabe a = aufgabe(titel);
        a.verantwortlich = QStringLiteral("Anna");
        return a;
    }
    static ProjektGate gate(const QString& name, bool freigegeben = false)
    {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = name;
        g.freigegeben = freigegeben;
        return g;
    }
    static Flow regel(const QString& name, Flow::Trigger trigger, Flow::Aktion aktion = Flow::Aktion::benachrichtigung,
                      Flow::Modus modus = Flow::Modus::direkt)
    {
        Flow f;
        f.id = QUuid::createUuid();
        f.name = name;
        f.trigger = trigger;
        f.aktion = aktion;
        f.modus = modus;
        return f;
    }
    static FlowLauf lauf(const QString& name, const QString& ausloeser, bool vorschlag = false)
    {
        FlowLauf l;
        l.id = QUuid::createUuid();
        l.flowId = QUuid::createUuid();
        l.flowName = name;
        l.zeit = Date::fromDateTime(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        l.ausloeser = ausloeser;
        l.ergebnis = QStringLiteral("Benachrichtigung → direkt ausgeführt");
        l.alsVorschlag = vorschlag;
        return l;
    }

    // The project as projects.json holds it after a fresh read.
    Project gespeichert(const QString& id)
    {
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        EXPECT_NE(p, nullptr) << "not in projects.json";
        return p ? *p : Project{};
    }

    const QDateTime jetzt{QDate(2026, 3, 11), QTime(10, 0)};
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SessionStore> sessions;
    std::vector<QUuid> geoeffnet;
};

} // namespace kx::test
