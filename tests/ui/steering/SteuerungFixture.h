/*
 * Sets up a steering view over real stores for the tests that include it. SetUp fixes the clock
 * before it builds the stores; a test then fills them through the helpers and calls zeige(), which
 * builds the view on the same two stores. The view is handed the stores themselves and not a
 * snapshot, so a later store change can reach it, and TearDown destroys it before them.
 */
#pragma once

#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "ui/steering/AgentenSektion.h"
#include "ui/steering/AuslastungsMatrix.h"
#include "ui/steering/EngpassSektion.h"
#include "ui/steering/ExportSektion.h"
#include "ui/steering/ExterneSektion.h"
#include "ui/steering/ForecastSektion.h"
#include "ui/steering/KennzahlenSektion.h"
#include "ui/steering/NachfassSheet.h"
#include "ui/steering/SteuerungView.h"
#include "ui/steering/TenantPoolSektion.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// A part of the steering view by its object name.
template<class T> T* teil(const QWidget& w, const char* name)
{
    T* t = w.findChild<T*>(QString::fromLatin1(name));
    // A missing part is recorded as a failure under its name, but null still goes back to the
    // caller.
    EXPECT_NE(t, nullptr) << name;
    return t;
}

inline QAbstractButton* bereichsKnopf(const QWidget& w, SteuerungsBereich bereich)
{
    return w.findChild<QAbstractButton*>(QStringLiteral("bereich_") + rawValue(bereich));
}

// The open follow-up sheet; none while no draft is shown.
inline NachfassSheet* nachfassSheet(const QWidget& w)
{
    return w.findChild<NachfassSheet*>();
}

// Real stores in a private data folder, a clock on Wednesday of KW 10 2026,
// and helpers that plan overdue work (it all lands in the current week).
class SteuerungFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
    }
    void TearDown() override
    {
        // The view goes first because it still refers to both stores; the base class ends last,
        // once the stores are gone.
        view.reset();
        personen.reset();
        projects.reset();
        IsolatedTest::TearDown();
    }

    Person person(const QString& name, std::optional<double> kapazitaet = std::nullopt,
                  std::optional<QUuid> teamId = std::nullopt, Person::Typ typ = Person::Typ::intern)
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        p.typ = typ;
        // The same argument fills the weekly budget of an agent and the capacity of others;
        // without it the field stays unset.
        if (typ == Person::Typ::kiAgent)
            p.budgetProWoche = kapazitaet;
        else
            p.kapazitaetPT = kapazitaet;
        p.teamId = teamId;
        personen->update(p);
        return p;
    }

    Team team(const QString& name) { return personen->addTeam(name); }

    // A project with active planning (or not), empty.
    QString projekt(const QString& name, bool planung = true)
    {
        Project p = projects->create(name);
        p.planungAktiv = planung;
        projects->update(p);
        return p.id;
    }

    // An overdue open task of `pt` person-days on the person, through a linked participant.
    void plane(const QString& projectId, const Person& wer, double pt)
    {
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) {
            // Several tasks for one person share a single participant, found by the person's id
            // and not by name.
            auto b = std::ranges::find(p.beteiligte, std::optional<QUuid>(wer.id), &Beteiligter::personId);
            if (b == p.beteiligte.end()) {
                Beteiligter neu;
                neu.id = QUuid::createUuid();
                neu.name = wer.name;
                neu.personId = wer.id;
                p.beteiligte.push_back(neu);
                // push_back may move the vector's elements, so the iterator is taken again before
                // its id is read below.
                b = p.beteiligte.end() - 1;
            }
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = QStringLiteral("Arbeit %1").arg(p.aufgaben.size());
            a.restaufwandPT = pt;
            // Monday, two days before the fixed Wednesday, which makes the task overdue.
            a.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
            a.zugewiesenId = b->id;
            p.aufgaben.push_back(a);
        }));
    }

    SteuerungView& zeige(std::optional<SteuerungsBereich> fest = std::nullopt, SteuerungView::Aktionen aktionen = {})
    {
        // The new view is built before the old one is destroyed; references from an earlier
        // zeige() call dangle from here on.
        view = std::make_unique<SteuerungView>(*projects, *personen, std::move(aktionen), fest);
        view->resize(1400, 900);
        view->show();
        return *view;
    }

    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SteuerungView> view;
};

} // namespace kx::test
