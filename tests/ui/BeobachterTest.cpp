/*
 * Checks that a screen bound to one project, meeting or person is told to follow when that record
 * changes, and not for changes to other records. The tests change the stores directly, then let
 * the event loop run, because a follow is delivered later and several changes in one turn are
 * merged into one. A hidden screen only remembers that it is due and catches up when shown.
 */
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "ui/kit/Beobachter.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// A screen showing one record: counts how often it was told to follow.
struct Ansicht {
    QWidget widget;
    // Runs up over the whole test and is not reset, so an unchanged number after a step means that
    // the step caused no follow.
    int gefolgt = 0;

    Ansicht() { widget.resize(100, 100); }
    void zeigen()
    {
        widget.show();
        // Handles the events that showing the widget raises, including a follow that was waiting
        // for it.
        QCoreApplication::processEvents();
    }
    int nachRunde()
    {
        // Deferred follows arrive here; reading gefolgt directly shows the count before the turn
        // ends.
        QCoreApplication::processEvents();
        return gefolgt;
    }
};

class BeobachterTest : public test::IsolatedTest {};

TEST_F(BeobachterTest, AProjectIsFollowedOncePerTurnAndOnlyForItsOwnChanges)
{
    ProjectStore store;
    const Project a = store.create(u"A"_s);
    const Project b = store.create(u"B"_s);
    Ansicht ansicht;
    ansicht.zeigen();
    Beobachter::projekt(store, a.id, &ansicht.widget, [&] { ++ansicht.gefolgt; });

    EXPECT_TRUE(store.aendern(b.id, [](Project& p) { p.name = u"B2"_s; }));
    EXPECT_EQ(ansicht.nachRunde(), 0) << "another project's change";

    EXPECT_TRUE(store.aendern(a.id, [](Project& p) { p.name = u"A2"_s; }));
    EXPECT_TRUE(store.aendern(a.id, [](Project& p) { p.name = u"A3"_s; }));
    EXPECT_EQ(ansicht.gefolgt, 0) << "not before the turn ends";
    EXPECT_EQ(ansicht.nachRunde(), 1) << "two changes in one turn, one follow";

    SessionStore sessions;
    // A copy, so the argument to remove does not depend on the record that is being taken out.
    const Project weg = *store.project(a.id);
    store.remove(weg, sessions);
    EXPECT_EQ(ansicht.nachRunde(), 2) << "the record left the store";
}

TEST_F(BeobachterTest, WhatHappensWhileHiddenIsCaughtUpWhenShown)
{
    SessionStore store;
    Session s;
    s.id = u"20260301-100000"_s;
    s.title = u"Termin"_s;
    store.add(s);
    Ansicht ansicht;
    // The widget has not been shown yet, so the change below has to leave the observer due with
    // the count still at 0.
    auto* beobachter = Beobachter::meeting(store, s.id, &ansicht.widget, [&] { ++ansicht.gefolgt; });

    EXPECT_TRUE(store.aendern(s.id, [](Session& m) { m.title = u"Neu"_s; }));
    EXPECT_EQ(ansicht.nachRunde(), 0) << "hidden screens are not rebuilt";
    EXPECT_TRUE(beobachter->faellig());

    ansicht.zeigen();
    EXPECT_EQ(ansicht.gefolgt, 1);
    EXPECT_FALSE(beobachter->faellig());

    // A whole-store signal that leaves the meeting the same record is not a change.
    Session other;
    other.id = u"20260302-100000"_s;
    store.add(other);
    EXPECT_EQ(ansicht.nachRunde(), 1);

    // Following another record brings the screen up to it; nachholen runs it at once.
    beobachter->setId(other.id);
    // The count rises to 2 without an event loop run, and the run afterwards leaves it at 2: setId
    // must not leave a second follow queued behind the one nachholen has already done.
    beobachter->nachholen();
    EXPECT_EQ(ansicht.gefolgt, 2);
    EXPECT_EQ(ansicht.nachRunde(), 2);
}

TEST_F(BeobachterTest, APersonIsFollowedThroughItsOwnEditsAndAReplacedPool)
{
    PersonStore store;
    Person p;
    p.id = QUuid::createUuid();
    p.name = u"Ada"_s;
    store.update(p);
    Person q;
    q.id = QUuid::createUuid();
    q.name = u"Bea"_s;
    store.update(q);
    Ansicht ansicht;
    ansicht.zeigen();
    Beobachter::person(store, p.id, &ansicht.widget, [&] { ++ansicht.gefolgt; });

    EXPECT_TRUE(store.aendern(q.id, [](Person& x) { x.name = u"Bea B"_s; }));
    EXPECT_EQ(ansicht.nachRunde(), 0);
    // A field other than the name counts as a change too.
    EXPECT_TRUE(store.aendern(p.id, [](Person& x) { x.telefon = u"123"_s; }));
    EXPECT_EQ(ansicht.nachRunde(), 1);

    // The pool replaced by a sync: only a real difference of this person counts.
    PersonStore::Datei pool;
    // Starts as the store's own list, so the first takeover brings nothing new and the count stays
    // at 1. Only after Ada is renamed in this copy does the second takeover raise it to 2.
    pool.personen = store.personen();
    store.uebernimm(pool, 2);
    EXPECT_EQ(ansicht.nachRunde(), 1);
    for (Person& x : pool.personen)
        if (x.id == p.id)
            x.name = u"Ada L"_s;
    store.uebernimm(pool, 3);
    EXPECT_EQ(ansicht.nachRunde(), 2);
}

} // namespace
} // namespace kx
