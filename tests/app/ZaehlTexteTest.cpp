/*
 * Checks that texts with a count choose the right word for one and for many, in German and in
 * English. Each row of the table pairs a function from a number to a screen's text with the four
 * expected results. The same functions run twice, first in German and then again once English has
 * been switched on.
 */
#include "planning/Board.h"
#include "support/Sprache.h"
#include "ui/overview/ProjektRollup.h"
#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/steering/ExterneModell.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kx {
namespace {

struct Fall {
    const char* was;
    // A function and not a finished string, because the text has to be made anew after the
    // language changes.
    std::function<QString(int)> text;
    QString deutschEins;
    QString deutschDrei;
    QString englischEins;
    QString englischDrei;
};

QString ohneAufwand(int n)
{
    Arbeitspool::GateKritikalitaet k;
    k.gesamt = n;
    return ProjektRollup::ampelHilfe(k);
}

QString topics(int n)
{
    return Board::Fortschritt{.abgenommen = 1, .gezaehlt = 2, .offeneTopics = n}.text();
}

QString externeAufgaben(int n)
{
    SteuerungsStand::Extern e;
    // Only the number of booked tasks matters here, so default-made entries will do.
    e.status.gebuchteTasks.resize(std::size_t(n));
    return ExterneModell::aufgabenText(e);
}

// Counted texts of several screens read "1 Aufgabe" and "3 Aufgaben" in
// German, as the program sets German up, and keep their English forms.
TEST(ZaehlTexte, GermanAndEnglishTellOneFromMany)
{
    // The counts 1 and 3 stand for the two forms. Where a text holds two counted words, as with
    // bookings and projects, both have to change.
    const Fall faelle[] = {
        {"gate light help", ohneAufwand, u"Rest 0,0 PT · 1 Aufgabe ohne Aufwand"_s, u"Rest 0,0 PT · 3 Aufgaben ohne Aufwand"_s,
         u"Remaining 0.0 PD · 1 task without effort"_s, u"Remaining 0.0 PD · 3 tasks without effort"_s},
        {"board progress", topics, u"1/2 abgenommen · 1 Topic offen"_s, u"1/2 abgenommen · 3 Topics offen"_s,
         u"1/2 accepted · 1 topic open"_s, u"1/2 accepted · 3 topics open"_s},
        {"billing type use", [](int n) { return AbrechnungsartenManagerView::hinweis(n, n); },
         u"1 Buchung · 1 Projekt"_s, u"3 Buchungen · 3 Projekte"_s, u"1 booking · 1 project"_s, u"3 bookings · 3 projects"_s},
        {"external's tasks", externeAufgaben, u"1 Aufgabe"_s, u"3 Aufgaben"_s, u"1 task"_s, u"3 tasks"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(f.text(1), f.deutschEins);
        EXPECT_EQ(f.text(3), f.deutschDrei);
    }
    // Takes effect from here to the end of the test, so the German loop has to come before it.
    const test::Englisch englisch;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(f.text(1), f.englischEins);
        EXPECT_EQ(f.text(3), f.englischDrei);
    }
}

} // namespace
} // namespace kx
