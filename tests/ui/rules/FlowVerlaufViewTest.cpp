/*
 * Stores projects through the fixture, opens a FlowVerlaufView on their ids and checks what the
 * cards show. Card labels are read by object name, so the tests depend on names such as
 * "verlaufName" staying as they are. Later changes go through projects->aendern, and pending
 * events are handled before the open sheet is read again. One test also drives a FlowKarte
 * directly, because both widgets must update their rows without replacing them.
 */
#include "ui/kit/Kit.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/FlowVerlaufView.h"
#include "RegelnFixture.h"
#include "rules/GateAbschluss.h"
#include "support/Sprache.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class FlowVerlaufViewTest : public RegelnFixture {};

// A missing label gives a marker text instead of a null dereference, so the comparison fails with
// a readable value and the test goes on.
QString zeile(const QWidget* karte, const QString& name)
{
    const auto* l = karte->findChild<QLabel*>(name);
    return l ? l->text() : u"<none>"_s;
}

TEST_F(FlowVerlaufViewTest, EntriesShowAsStoredWithProposalsInPurple)
{
    Project p;
    FlowLauf gate = lauf(u"Gate-Abschluss"_s, u"Gate „G1“"_s);
    // The stored trigger says "2 Tag(en)" while the card is expected to say "2 Tagen": the plural
    // is settled for display only. The entry made with true must show its outcome in purple, the
    // one made with false in the secondary colour.
    FlowLauf vorschlag = lauf(u"Frist überschritten → Status-Vorschlag"_s, u"„Angebot“ seit 2 Tag(en) überfällig"_s, true);
    vorschlag.ergebnis = u"Status-Vorschlag → Vorschlag im PL-Dialog"_s;
    FlowLauf direkt = lauf(u"Besitzer"_s, u"„Angebot“ seit 2 Tag(en) überfällig"_s, false);
    p.flowLaeufe = {gate, vorschlag, direkt};
    const QString id = anlegen(p);
    FlowVerlaufView v(*projects, id);
    v.show();

    EXPECT_FALSE(v.leer()->isVisibleTo(&v));
    // A wrong count ends the test here, since the lines below index the cards directly.
    ASSERT_EQ(v.karten().size(), 3u);
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufName"_s), u"Gate-Abschluss"_s);
    EXPECT_EQ(zeile(v.karten()[1], u"verlaufName"_s), u"Frist überschritten → Status-Vorschlag"_s);
    EXPECT_EQ(zeile(v.karten()[1], u"verlaufAusloeser"_s), u"„Angebot“ seit 2 Tagen überfällig"_s);
    EXPECT_EQ(zeile(v.karten()[1], u"verlaufErgebnis"_s), u"Status-Vorschlag → Vorschlag im PL-Dialog"_s);
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufZeit"_s), u"10. März 2026, 09:30"_s);

    // Reads the colour from the label's palette, so nothing has to be painted. The expected
    // colours are resolved from the sheet's palette instead of being written as fixed values.
    const auto farbe = [](const QWidget* k) {
        return k->findChild<QLabel*>(u"verlaufErgebnis"_s)->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(farbe(v.karten()[1]), Kit::colour(Kit::Role::purple, v.palette()));
    EXPECT_EQ(farbe(v.karten()[2]), Kit::colour(Kit::Role::secondary, v.palette()));

    // A new entry written while the sheet is open shows in front.
    EXPECT_TRUE(projects->aendern(id, [](Project& x) { x.flowLaeufe.insert(x.flowLaeufe.begin(), lauf(u"Ressourcen-Onboarding"_s, u"Neu"_s)); }));
    // Handles pending events before the cards are read, so that an update the sheet has queued is
    // in place too.
    QCoreApplication::processEvents();
    ASSERT_EQ(v.karten().size(), 4u);
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufName"_s), u"Ressourcen-Onboarding"_s);
}

// The entry a wizard wrote is German in the project; the English sheet reads
// its name, trigger and outcome in English, a standard rule's name in English
// and a rule's own name as named.
TEST_F(FlowVerlaufViewTest, AWizardsEntryReadsInEnglish)
{
    Project p;
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    gate.name = u"G1"_s;
    p.gates = {gate};
    p.flowLaeufe = {lauf(u"Abnahme prüfen"_s, u"„Angebot“ wartet auf Abnahme"_s),
                    lauf(u"Frist überschritten → Status-Vorschlag"_s, u"„Angebot“ seit 2 Tag(en) überfällig"_s)};
    // The gate's entry goes in front of the two already in the project, which is why it is card 0
    // below.
    ASSERT_TRUE(GateAbschluss{}.anwenden(p, gate.id, Date::now()));
    const QString id = anlegen(p);

    // Created after the entry was written, so the German text is already stored when the sheet is
    // built.
    const Englisch englisch;
    FlowVerlaufView v(*projects, id);
    v.show();
    ASSERT_EQ(v.karten().size(), 3u);
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufName"_s), u"Gate closing"_s);
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufAusloeser"_s), u"Gate “G1”"_s);
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufErgebnis"_s),
              u"Gate “G1” will be released · The decision will be recorded in the gate log and the project history"_s);
    EXPECT_EQ(zeile(v.karten()[1], u"verlaufName"_s), u"Abnahme prüfen"_s);
    EXPECT_EQ(zeile(v.karten()[2], u"verlaufName"_s), u"Deadline passed → Status suggestion"_s) << "a standard rule's name";
    // Showing the sheet in English must leave the stored name untouched.
    EXPECT_EQ(gespeichert(id).flowLaeufe.front().flowName, u"Gate-Abschluss"_s);
}

// A changed entry keeps its card, and so do the others; the fixed hit rows
// of a rule card are filled in place.
TEST_F(FlowVerlaufViewTest, AChangedEntryOrHitIsShownInPlaceAndTheOtherRowsStay)
{
    Project p;
    p.flowLaeufe = {lauf(u"Eins"_s, u"a"_s), lauf(u"Zwei"_s, u"b"_s)};
    const QString id = anlegen(p);
    FlowVerlaufView v(*projects, id);
    v.show();
    // Guarded: a card deleted at once could leave its address to a new one.
    const QPointer<QWidget> karte1 = v.karten().at(0);
    const QPointer<QWidget> karte2 = v.karten().at(1);
    EXPECT_TRUE(projects->aendern(id, [](Project& x) { x.flowLaeufe[0].ausloeser = u"a neu"_s; }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(karte1 && karte2);
    // Compares the widgets themselves, because rebuilt cards with the right texts would otherwise
    // pass.
    EXPECT_EQ(v.karten(), (std::vector<QWidget*>{karte1.data(), karte2.data()}));
    EXPECT_EQ(zeile(v.karten()[0], u"verlaufAusloeser"_s), u"a neu"_s);

    Flow flow;
    flow.id = QUuid::createUuid();
    flow.aktiv = true;
    const QUuid aufgabe = QUuid::createUuid();
    // A hit row shows the hit's screen text.
    Flows::Treffer eins{flow, u"„T1“"_s, aufgabe, std::nullopt, u"„T1“"_s};
    Flows::Treffer zwei{flow, u"„T2“"_s, std::nullopt, std::nullopt, u"„T2“"_s};
    FlowKarte k(flow.id);
    // The card gets pointers to the hits, so both stay alive in this scope. The second call passes
    // the same pointers after eins has changed.
    k.zeigen(flow, {&eins, &zwei});
    // Guarded: a row deleted at once could leave its address to a new one.
    const QPointer<QWidget> zeile1 = trefferZeilen(k).at(0);
    const QPointer<QWidget> zeile2 = trefferZeilen(k).at(1);
    eins.ausloeser = u"„T1 neu“"_s;
    eins.text = u"„T1 neu“"_s;
    k.zeigen(flow, {&eins, &zwei});
    ASSERT_TRUE(zeile1 && zeile2);
    EXPECT_EQ(trefferZeilen(k), (std::vector<QWidget*>{zeile1.data(), zeile2.data()}));
    EXPECT_EQ(trefferZeilen(k)[0]->accessibleName(), u"„T1 neu“"_s);
    EXPECT_EQ(trefferZeilen(k)[1]->accessibleName(), u"„T2“"_s);
}

TEST_F(FlowVerlaufViewTest, WithoutEntriesOrProjectTheEmptyStateShowsAndNoList)
{
    const QString id = anlegen(Project{});
    // The first id has a project without entries, the second is not created here; both must lead
    // to the same empty state.
    for (const QString& gesucht : {id, u"weg"_s}) {
        FlowVerlaufView v(*projects, gesucht);
        v.show();
        EXPECT_TRUE(v.leer()->isVisibleTo(&v));
        EXPECT_FALSE(v.liste()->isVisibleTo(&v));
        // Collects the texts of all labels, so the check needs neither their names nor their
        // order.
        QStringList texte;
        for (const QLabel* l : v.leer()->findChildren<QLabel*>())
            texte.append(l->text());
        EXPECT_TRUE(texte.contains(u"Noch keine Läufe."_s));
        EXPECT_TRUE(texte.contains(u"Ein Lauf entsteht, wenn ein Flow zutrifft — im Flows-Bereich „Jetzt auswerten“ drücken "
                                   "oder auf den nächsten Projektwechsel warten."_s));
    }
}

} // namespace
} // namespace kx::test
