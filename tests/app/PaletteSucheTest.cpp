/*
 * Checks the palette's search first as plain functions and then through the dialog the user types
 * into. The function tests build projects and persons in memory and compare titles, subtitles,
 * icons and targets of the hits. The dialog tests fill stores, press keys in the search field and
 * watch which hand-over is called, whether the window closes and how its rows and height follow
 * the query. Both halves share the project from abc(), whose entries are picked so that each one
 * meets a different search rule.
 */
#include "app/PaletteSuche.h"
#include "app/PaletteView.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/Kind.h"
#include "support/TestEnvironment.h"
#include "support/UrlSammler.h"
#include "ui/kit/ZeilenListe.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kx;
using namespace kx::PaletteSuche;

namespace {

// Tasks and gates are found by a code made of the abbreviation and their number, such as ABC-7 or
// ABC-G1. The four knowledge entries differ in their address: one for the web, one that is no
// address, none at all, and one with a scheme that must not be opened.
Project abc()
{
    Project p;
    p.id = QStringLiteral("p-abc");
    p.name = QStringLiteral("Portal Relaunch");
    p.kuerzel = QStringLiteral("ABC");
    ProjektAufgabe t7;
    t7.titel = QStringLiteral("Login bauen");
    t7.nummer = 7;
    t7.status = ProjektAufgabeStatus::inTest;
    ProjektAufgabe t12;
    t12.titel = QStringLiteral("Suche");
    t12.nummer = 12;
    ProjektAufgabe ohne;
    ohne.titel = QStringLiteral("Ohne Nummer");
    // Number 0 stands for no number, so this task has no code and the plain search for "abc"
    // leaves it out.
    ohne.nummer = 0;
    p.aufgaben = {t7, t12, ohne};
    ProjektGate g;
    g.name = QStringLiteral("Freigabe");
    g.nummer = 1;
    p.gates = {g};
    WissensEintrag jira;
    jira.art = WissensEintrag::Art::system;
    jira.name = QStringLiteral("Jira");
    jira.url = QStringLiteral("https://jira.example.org/browse/ABC");
    jira.umgebung = QStringLiteral("PROD");
    WissensEintrag ablage;
    ablage.art = WissensEintrag::Art::ablage;
    ablage.name = QStringLiteral("Vertragsablage");
    ablage.url = QStringLiteral("nicht eine adresse");
    WissensEintrag namenlos;
    namenlos.name = QString();
    // Holds the word "Jira" only in its note, so a search for "jira" would show a second hit if
    // nameless entries were let in.
    namenlos.notiz = QStringLiteral("Jira Zugang");
    WissensEintrag skript;
    skript.name = QStringLiteral("Skriptlink");
    skript.url = QStringLiteral("javascript:alert(1)");
    p.wissen = {jira, ablage, namenlos, skript};
    return p;
}

// The search takes pointers, and these point into projekte, so that vector has to stay alive and
// unchanged during the call. The hits are asked for in the order the projects are given.
std::vector<Treffer> suche(const QString& q, const std::vector<Project>& projekte, const std::vector<Person>& personen = {})
{
    std::vector<const Project*> zeiger;
    for (const Project& p : projekte)
        zeiger.push_back(&p);
    return treffer(q, zeiger, personen);
}

// Keeps the order of the hits, so comparing these lists checks the ranking as well as the
// selection.
QStringList titel(const std::vector<Treffer>& liste)
{
    QStringList t;
    for (const Treffer& x : liste)
        t.append(x.titel);
    return t;
}

} // namespace

TEST(PaletteSuche, ShortAndFoldedQueries)
{
    const std::vector<Project> p{abc()};
    // The field leer counts only for queries without hits; the other rows leave it empty.
    struct Case {
        QString query;
        QStringList titel;
        QString leer;
    };
    const QString hilfe = QStringLiteral("Tippen zum Suchen — Enter öffnet den ersten Treffer.");
    const QString keine = QStringLiteral("Keine Treffer.");
    // The note for an empty list goes by the text as typed: "a" and "7" are one character and get
    // the hint, while " a " and "--" are longer and get "Keine Treffer." although they leave too
    // little to search for. Codes match without their hyphen and from any position, so "c7" lies
    // in "abc7" and "abc1" in "abc12", but not in "abcg1". For "ab" the knowledge entry is found
    // through "ablage" and stands before the codes.
    const std::vector<Case> cases{
        {"a", {}, hilfe},
        {" a ", {}, keine}, // one character after trimming, three before
        {"--", {}, keine},
        {"7", {}, hilfe},
        {"abc7", {"ABC-7 · Login bauen"}, {}},
        {"abc-7", {"ABC-7 · Login bauen"}, {}},
        {"c7", {"ABC-7 · Login bauen"}, {}},
        {"abc1", {"ABC-12 · Suche"}, {}}, // not the gate ABC-G1
        {"abcg", {"ABC-G1 · Freigabe"}, {}},
        {"login", {}, keine},             // task titles are not searched
        {"abc", {"Portal Relaunch", "ABC-7 · Login bauen", "ABC-12 · Suche", "ABC-G1 · Freigabe"}, {}},
        // The abbreviation finds the project only as a whole; the codes still hold "ab".
        {"ab", {"Vertragsablage", "ABC-7 · Login bauen", "ABC-12 · Suche", "ABC-G1 · Freigabe"}, {}},
        {"jira", {"Jira"}, {}},          // the nameless entry is never found
        {"jira prod", {"Jira"}, {}},     // a match may span fields
    };
    for (const Case& c : cases) {
        // Names the query in each failure, since all rows share the same checks.
        SCOPED_TRACE(c.query.toStdString());
        const auto liste = suche(c.query, p);
        EXPECT_EQ(titel(liste), c.titel);
        if (liste.empty()) {
            EXPECT_EQ(leerText(c.query), c.leer);
        }
    }
}

TEST(PaletteSuche, TargetsAndSubtitles)
{
    const std::vector<Project> p{abc()};
    const auto jira = suche(QStringLiteral("jira"), p);
    ASSERT_EQ(jira.size(), 1u);
    EXPECT_EQ(jira[0].untertitel, "System · Portal Relaunch · PROD");
    // std::get throws when the target holds another kind, so this line checks the kind of target
    // along with its value.
    EXPECT_EQ(std::get<QUrl>(jira[0].ziel), QUrl(QStringLiteral("https://jira.example.org/browse/ABC")));

    // No address, or one that may not be opened, leads to the project.
    for (const QString& q : {QStringLiteral("vertrag"), QStringLiteral("skriptlink")}) {
        const auto liste = suche(q, p);
        ASSERT_EQ(liste.size(), 1u) << q.toStdString();
        // A hit without a usable address is still worth showing; choosing it leads to the project
        // it belongs to.
        EXPECT_EQ(std::get<ProjektZiel>(liste[0].ziel).id, "p-abc");
    }
    const auto task = suche(QStringLiteral("abc7"), p);
    // For a task the subtitle gives the project and the task's state; the title already holds the
    // code.
    EXPECT_EQ(task[0].untertitel, "Portal Relaunch · in Test");
    EXPECT_EQ(task[0].icon, "number");
    EXPECT_EQ(suche(QStringLiteral("portal"), p)[0].untertitel, "Projekt [ABC]");
}

// Twenty-five persons match and twenty are kept. They come in the order given, not by name: sorted
// as text, "Anna 10" would stand before "Anna 2" and the twentieth would be "Anna 4" instead of
// "Anna 19".
TEST(PaletteSuche, PersonsAndTheLimitOfTwenty)
{
    std::vector<Person> personen;
    for (int i = 0; i < 25; ++i) {
        Person person;
        person.id = QUuid::createUuid();
        person.name = QStringLiteral("Anna %1").arg(i);
        // Just the first person is an AI agent, so the first and last hit show two different
        // labels.
        person.typ = i == 0 ? Person::Typ::kiAgent : Person::Typ::intern;
        personen.push_back(person);
    }
    const auto liste = suche(QStringLiteral("anna"), {}, personen);
    ASSERT_EQ(liste.size(), 20u);
    EXPECT_EQ(liste.front().titel, "Anna 0");
    EXPECT_EQ(liste.front().untertitel, "KI-Agent");
    EXPECT_EQ(liste.front().icon, "cpu");
    EXPECT_EQ(liste.back().titel, "Anna 19");
    EXPECT_EQ(liste.back().untertitel, "Intern");
    EXPECT_EQ(std::get<PersonZiel>(liste.back().ziel).id, personen[19].id);
}

TEST(PaletteSuche, OnlyWebMailAndFileAddressesOpen)
{
    struct Case {
        QString url;
        Oeffnen art;
    };
    // QUrl puts the scheme in lower case, so HTTP is treated like http. A file is shown in the
    // file manager and not opened itself; schemes outside the permitted ones are blocked, network
    // shares and ssh included.
    for (const Case& c : {Case{"https://a.example", Oeffnen::direkt}, Case{"HTTP://a.example", Oeffnen::direkt},
                          Case{"mailto:x@example.org", Oeffnen::direkt}, Case{"file:///home/x/a.pdf", Oeffnen::imDateimanager},
                          Case{"javascript:alert(1)", Oeffnen::gesperrt}, Case{"smb://server/share", Oeffnen::gesperrt},
                          Case{"ssh://host", Oeffnen::gesperrt}})
        EXPECT_EQ(oeffnen(QUrl(c.url)), c.art) << c.url.toStdString();
}

class PaletteViewTest : public kx::test::IsolatedTest {};

// Three people whose names share their first letters.
std::vector<Person> dreiPersonen(PersonStore& personen)
{
    // The query "an" finds all three, Bob by his surname, and "ann" drops him. The order is kept
    // in the returned list, so index 1 is Bob Anders.
    std::vector<Person> leute;
    for (const char* name : {"Anna Berg", "Bob Anders", "Annika Roth"}) {
        Person person;
        person.id = QUuid::createUuid();
        person.name = QString::fromUtf8(name);
        leute.push_back(person);
    }
    personen.setPersonen(leute);
    return leute;
}

// Project ABC, stored under the id the store gave it.
Project abcIn(ProjectStore& projects)
{
    Project p = abc();
    // The store gives out its own id, so the "p-abc" from abc() is replaced before update(), which
    // then writes the full content over the entry just created.
    p.id = projects.create(p.name).id;
    projects.update(p);
    return p;
}

// Each block makes a palette of its own because a finished one is closed. The list of events runs
// on through all three: one entry after the first block, two after the second, and still two after
// Escape.
TEST_F(PaletteViewTest, ReturnOpensTheFirstHitEscapeClosesWithoutHandOver)
{
    ProjectStore projects;
    PersonStore personen;
    const Project p = abcIn(projects);
    QStringList ereignisse;
    PaletteView::Uebergaben u{
        .onOpenProject = [&](const QString& id) { ereignisse.append(QStringLiteral("projekt ") + id); },
        .onOpenPerson = [&](const QUuid&) { ereignisse.append(QStringLiteral("person")); },
        .onOpenUrl =
            [&](const QUrl& url, const FehlerZeile::Melder& melden) {
                // Only the host is noted, which is enough to tell the address from the other
                // hand-overs.
                ereignisse.append(QStringLiteral("url ") + url.host());
                // An empty report means that the address was opened, and the palette closes on it.
                melden(std::nullopt);
            },
    };
    {
        PaletteView palette(projects, personen, u);
        palette.show();
        EXPECT_EQ(palette.focusWidget(), test::kind<QLineEdit>(palette, "suchFeld")) << "typing goes straight into the field";
        // The field is still empty here, so there is no first hit for Return to open.
        QTest::keyClick(test::kind<QLineEdit>(palette, "suchFeld"), Qt::Key_Return);
        EXPECT_TRUE(ereignisse.isEmpty()) << "Return with no hits does nothing";
        EXPECT_EQ(palette.leerHinweis(), "Tippen zum Suchen — Enter öffnet den ersten Treffer.");

        QTest::keyClicks(test::kind<QLineEdit>(palette, "suchFeld"), QStringLiteral("jira"));
        ASSERT_EQ(test::kind<ZeilenListe>(palette, "treffer")->zeilen().size(), 1u);
        QTest::keyClick(test::kind<QLineEdit>(palette, "suchFeld"), Qt::Key_Return);
        // Compared as a whole list, so an additional call for the project or a person would fail
        // too.
        EXPECT_EQ(ereignisse, QStringList{"url jira.example.org"});
        EXPECT_FALSE(palette.isVisible());
    }
    {
        PaletteView palette(projects, personen, u);
        palette.show();
        QTest::keyClicks(test::kind<QLineEdit>(palette, "suchFeld"), QStringLiteral("portal"));
        // A click on the row takes the same way out as Return and ends the dialog as accepted.
        QTest::mouseClick(test::kind<ZeilenListe>(palette, "treffer")->zeilen().front(), Qt::LeftButton);
        EXPECT_EQ(ereignisse.last(), QStringLiteral("projekt ") + p.id);
        EXPECT_EQ(palette.result(), QDialog::Accepted);
    }
    {
        PaletteView palette(projects, personen, u);
        palette.show();
        QTest::keyClicks(test::kind<QLineEdit>(palette, "suchFeld"), QStringLiteral("portal"));
        QTest::keyClick(test::kind<QLineEdit>(palette, "suchFeld"), Qt::Key_Escape);
        EXPECT_FALSE(palette.isVisible());
        EXPECT_EQ(ereignisse.size(), 2);
    }
}

// Tab from the field down the hits: Return or Enter opens the hit that has
// the keyboard, not the first one and not nothing.
TEST_F(PaletteViewTest, ReturnOrEnterOnAFocusedHitOpensThatHit)
{
    ProjectStore projects;
    PersonStore personen;
    const std::vector<Person> leute = dreiPersonen(personen);
    // Return and the keypad's Enter are different keys in Qt, and each needs a new palette because
    // the first press closes it.
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(taste);
        QList<QUuid> geoeffnet;
        PaletteView palette(projects, personen, {.onOpenPerson = [&](const QUuid& id) { geoeffnet.append(id); }});
        palette.show();
        palette.activateWindow();
        // The window has to be active before Tab is pressed, so that the keyboard moves through it
        // as it would for a user.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&palette));
        QTest::keyClicks(test::kind<QLineEdit>(palette, "suchFeld"), QStringLiteral("an"));
        // Stops after six Tabs, so a row that is never reached ends in the failed check below
        // instead of an endless loop. Each key goes to the widget that has the focus at that
        // moment.
        for (int i = 0; i < 6 && palette.focusWidget()->accessibleName() != u"Bob Anders"; ++i)
            QTest::keyClick(palette.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(palette.focusWidget()->accessibleName(), QStringLiteral("Bob Anders")) << "Tab reaches the second hit";
        // A keypad key carries the keypad modifier in Qt, so Enter is sent with it as a keyboard
        // would.
        QTest::keyClick(palette.focusWidget(), taste, taste == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Opening the first hit by mistake would give leute[0], and opening nothing an empty list.
        EXPECT_EQ(geoeffnet, QList<QUuid>{leute[1].id});
        EXPECT_FALSE(palette.isVisible());
    }
}

// The palette's own opener: an address nothing on the desktop opens keeps
// the palette open and names it, until the user types on; one that opens closes it.
TEST_F(PaletteViewTest, AnAddressNothingOpensKeepsThePaletteAndNamesIt)
{
    ProjectStore projects;
    PersonStore personen;
    const Project p = abcIn(projects);
    // No hand-overs are given, so the palette has to open addresses on its own.
    PaletteView palette(projects, personen, {});
    palette.show();
    auto* feld = test::kind<QLineEdit>(palette, "suchFeld");
    auto* fehler = test::kind<QLabel>(palette, "oeffnenFehler");
    QTest::keyClicks(feld, QStringLiteral("jira"));
    // The offscreen desktop has no program for https.
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_TRUE(palette.isVisible());
    ASSERT_TRUE(fehler->isVisibleTo(&palette));
    // The label's text contains zero-width spaces, which are taken out before comparing. The two
    // direction isolates around the address stay, as they are part of the expected message.
    EXPECT_EQ(fehler->text().remove(QChar(0x200B)),
              QStringLiteral("Kein Programm konnte „\u2068https://jira.example.org/browse/ABC\u2069“ öffnen."));
    // The query is now "jir" and still finds the entry, so it is the edit itself that clears the
    // message.
    QTest::keyClick(feld, Qt::Key_Backspace);
    EXPECT_FALSE(fehler->isVisibleTo(&palette));

    test::UrlSammler sammler;
    // Takes over https for the whole process, which is why it is removed again right after the key
    // press, before sammler goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sammler, "oeffnen");
    // Completes "jira" again, so the second attempt differs from the first only in the handler
    // that now answers.
    QTest::keyClick(feld, Qt::Key_A);
    QTest::keyClick(feld, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(sammler.urls, QList<QUrl>{QUrl(QStringLiteral("https://jira.example.org/browse/ABC"))});
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(palette.result(), QDialog::Accepted);
}

TEST_F(PaletteViewTest, HitsAndTheEmptyNoteAreShownInsideTheOpenWindow)
{
    ProjectStore projects;
    PersonStore personen;
    const Project p = abcIn(projects);
    PaletteView palette(projects, personen, {});
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    // The height with no hits is the base for the later comparisons, taken once the window is
    // really on screen.
    const int leereHoehe = palette.height();

    // Fully inside the window and not clipped by the list around it.
    const auto ganzZuSehen = [&](QWidget* w) {
        // The rectangle is moved into the palette's coordinates to compare it with the window.
        // That alone would miss a row cut off by the list, so the visible region has to cover the
        // whole widget too.
        const QRect imFenster(w->mapTo(&palette, QPoint()), w->size());
        return w->isVisible() && w->height() > 0 && palette.rect().contains(imFenster)
            && w->visibleRegion().boundingRect() == w->rect();
    };
    QTest::keyClicks(test::kind<QLineEdit>(palette, "suchFeld"), QStringLiteral("abc"));
    // Lets the layout and the new window height settle before anything is measured.
    QCoreApplication::processEvents();
    QStringList titel;
    for (QWidget* zeile : test::kind<ZeilenListe>(palette, "treffer")->zeilen())
        titel.append(zeile->accessibleName());
    // The store numbers the task that had none.
    ASSERT_EQ(titel, QStringList({"Portal Relaunch", "ABC-7 · Login bauen", "ABC-12 · Suche", "ABC-13 · Ohne Nummer",
                                  "ABC-G1 · Freigabe"}));
    for (QWidget* zeile : test::kind<ZeilenListe>(palette, "treffer")->zeilen())
        EXPECT_TRUE(ganzZuSehen(zeile)) << zeile->accessibleName().toStdString();
    const int mitTreffern = palette.height();
    EXPECT_GT(mitTreffern, leereHoehe);

    // Set in one step, so the window goes straight from five hits to none.
    test::kind<QLineEdit>(palette, "suchFeld")->setText(QStringLiteral("zz"));
    QCoreApplication::processEvents();
    EXPECT_EQ(palette.leerHinweis(), "Keine Treffer.");
    // Direct children only: labels inside the rows would otherwise be found as well.
    auto* hinweis = palette.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(hinweis, nullptr);
    EXPECT_EQ(hinweis->text(), "Keine Treffer.");
    EXPECT_TRUE(ganzZuSehen(hinweis));
    EXPECT_TRUE(test::kind<ZeilenListe>(palette, "treffer")->zeilen().empty());
    EXPECT_LT(palette.height(), mitTreffern) << "the window gives the list's room back";
}

TEST_F(PaletteViewTest, RowsOfHitsThatStayAreKeptWhileTyping)
{
    ProjectStore projects;
    PersonStore personen;
    dreiPersonen(personen);
    PaletteView palette(projects, personen, {});
    palette.show();
    auto* feld = test::kind<QLineEdit>(palette, "suchFeld");
    const auto zeilen = [&] {
        QStringList namen;
        for (QWidget* zeile : test::kind<ZeilenListe>(palette, "treffer")->zeilen())
            namen.append(zeile->accessibleName());
        return namen;
    };
    // Gives null when no row has that name, so a missing hit fails the comparison with a living
    // row.
    const auto zeileVon = [&](const QString& name) -> QWidget* {
        for (QWidget* zeile : test::kind<ZeilenListe>(palette, "treffer")->zeilen())
            if (zeile->accessibleName() == name)
                return zeile;
        return nullptr;
    };

    QTest::keyClicks(feld, QStringLiteral("an"));
    ASSERT_EQ(zeilen(), QStringList({"Anna Berg", "Bob Anders", "Annika Roth"}));
    // A plain pointer could by chance equal a new row made at the same address. QPointer becomes
    // null once the old row is destroyed, and the comparison then fails.
    const QPointer<QWidget> anna = zeileVon("Anna Berg");
    const QPointer<QWidget> annika = zeileVon("Annika Roth");

    // "ann" no longer fits Bob Anders, so Annika moves from third to second place.
    QTest::keyClick(feld, Qt::Key_N);
    EXPECT_EQ(zeilen(), QStringList({"Anna Berg", "Annika Roth"}));
    EXPECT_EQ(zeileVon("Anna Berg"), anna.data());
    EXPECT_EQ(zeileVon("Annika Roth"), annika.data()) << "a hit that stays keeps its row, not its place";

    // Back at "an", Bob's row has to come in between the two that were kept.
    QTest::keyClick(feld, Qt::Key_Backspace);
    EXPECT_EQ(zeilen(), QStringList({"Anna Berg", "Bob Anders", "Annika Roth"}));
    EXPECT_EQ(zeileVon("Anna Berg"), anna.data());
    EXPECT_EQ(zeileVon("Annika Roth"), annika.data());
    // Changing the rows must not take the keyboard from the field, or typing would break off.
    EXPECT_EQ(palette.focusWidget(), feld);
}
