/*
 * Checks the section that lists a project's processes as cards with one row per point, from the
 * figures on a card to the changes its controls make. A test stores a project, builds the section
 * on its id with section(), works the controls found by object name, and compares the stored
 * project with the redrawn widgets. Changes travel from a control to the store and from there back
 * into the cards, so karten() lets pending events run before it collects them. Some tests call
 * ProzessAenderung or the store directly, to stand for a change made elsewhere. One section lives
 * at a time in m_section.
 */
#include "ProzessFixture.h"

#include "support/Sprache.h"

#include "ui/kit/BedarfsAuswahl.h"
#include "ui/kit/FristChip.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKarte.h"
#include "ui/processes/ProzessPunktZeile.h"
#include "ui/processes/ProzesseSection.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>

#include <limits>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ProzesseSectionTest : public ProzessFixture {
protected:
    // Replaces the section of an earlier call, whose cards and rows are gone afterwards. Tests
    // that loop over cases call it once per case and fetch their widgets anew.
    ProzesseSection& section(const QString& projectId)
    {
        m_section = std::make_unique<ProzesseSection>(*projekte, *personen, projectId);
        m_section->resize(900, 700);
        m_section->show();
        return *m_section;
    }
    // The cards as shown once the section has followed the store.
    std::vector<ProzessKarte*> karten() const
    {
        // Lets queued updates run first; without this the list could still be the one from before
        // the last change. The order returned is that of the cards on screen, not that of the
        // stored processes.
        QCoreApplication::processEvents();
        return zeilenVon<ProzessKarte>(m_section.get(), "prozessKarten");
    }
    QStringList namen() const
    {
        QStringList out;
        for (ProzessKarte* k : karten())
            out << text(k, "prozessName");
        return out;
    }
    // at() throws on an index that does not exist, which fails the test at once instead of reading
    // past the end. Each call goes through karten() and so also processes events.
    ProzessKarte* karte(int i) const { return karten().at(std::size_t(i)); }
    static std::vector<ProzessPunktZeile*> zeilen(ProzessKarte* k) { return zeilenVon<ProzessPunktZeile>(k, "punkte"); }
    // Card index first, then the point within that card. Both count from 0 in the order shown, so
    // after a card has moved the same index means another process.
    ProzessPunktZeile* zeile(int k, int z) const { return zeilen(karte(k)).at(std::size_t(z)); }
    static QToolButton* haken(ProzessPunktZeile* z) { return teil<QToolButton>(z, "punktHaken"); }
    static QToolButton* aufgabe(ProzessPunktZeile* z) { return teil<QToolButton>(z, "punktAufgabe"); }
    static BedarfsAuswahl* verantwortlich(ProzessPunktZeile* z) { return teil<BedarfsAuswahl>(z, "verantwortlich"); }
    static QAction* abschluss(ProzessKarte* k) { return teil<QAction>(k, "prozessAbschluss"); }
    // The cast is unchecked: the card must carry an opacity effect, also at full opacity, as the
    // test for reopened cards reads 1.0 through it.
    static qreal deckkraft(ProzessKarte* k) { return static_cast<QGraphicsOpacityEffect*>(k->graphicsEffect())->opacity(); }

    // Destroyed before the inherited stores that it refers to, since members of the derived class
    // go first.
    std::unique_ptr<ProzesseSection> m_section;
};

TEST_F(ProzesseSectionTest, FiguresCountDonePointsAndProgressCountsMandatoryOnesUnlessAllAreOptional)
{
    // One set of points and the figures the card must show for it. pflicht is empty where the note
    // on open mandatory steps has to be hidden, and anteil is the filled part of the bar from 0 to
    // 1.
    struct Fall {
        const char* name;
        std::vector<std::pair<bool, bool>> punkte; // optional, done
        QString anzahl;
        QString prozent;
        std::optional<QString> pflicht;
        double anteil;
        bool gruen;
    };
    // The count takes in all points, the percentage the mandatory ones. In the second case 2 of 5
    // points are done, but 2 of 3 mandatory ones: 66.67 is cut to 66 while the bar keeps 2/3. In
    // the last case nothing is mandatory, so 1 of 4 gives 25 percent.
    const Fall faelle[] = {
        {"no points", {}, u"0/0"_s, u"0 %"_s, std::nullopt, 0.0, false},
        {"two of three mandatory, two optional open",
         {{false, true}, {false, true}, {false, false}, {true, false}, {true, false}},
         u"2/5"_s, u"66 %"_s, u"· 1 Pflichtschritt offen"_s, 2.0 / 3.0, false},
        {"mandatory done, optional open", {{false, true}, {false, true}, {true, false}}, u"2/3"_s, u"100 %"_s,
         std::nullopt, 1.0, true},
        {"only optional, one of four", {{true, true}, {true, false}, {true, false}, {true, false}}, u"1/4"_s, u"25 %"_s,
         std::nullopt, 0.25, false},
    };
    for (const Fall& f : faelle) {
        std::vector<ProzessPunkt> punkte;
        for (const auto& [optional, erledigt] : f.punkte)
            punkte.push_back(punkt(u"P"_s, optional, erledigt));
        section(projektMit({instanz(u"Onboarding"_s, punkte)}));
        ASSERT_EQ(karten().size(), 1u) << f.name;
        ProzessKarte* k = karte(0);
        EXPECT_EQ(text(k, "prozessAnzahl"), f.anzahl) << f.name;
        EXPECT_EQ(text(k, "prozessProzent"), f.prozent) << f.name;
        // isHidden() reads the label's own flag, so the answer does not depend on whether its
        // parents are on screen.
        EXPECT_EQ(!teil(k, "prozessPflicht")->isHidden(), f.pflicht.has_value()) << f.name;
        if (f.pflicht)
            EXPECT_EQ(text(k, "prozessPflicht"), *f.pflicht) << f.name;
        EXPECT_DOUBLE_EQ(teil(k, "prozessBalken")->property("anteil").toDouble(), f.anteil) << f.name;
        // Green needs more than no mandatory point being open: a process without points and one
        // with optional points still open both stay plain.
        EXPECT_EQ(teil(k, "prozessBalken")->property("gruen").toBool(), f.gruen) << f.name;
        EXPECT_EQ(int(zeilen(k).size()), int(f.punkte.size())) << f.name;
    }
}

// English counts the open mandatory steps as one or many.
TEST_F(ProzesseSectionTest, OpenMandatoryStepsReadAsOneOrManyInEnglish)
{
    const Englisch englisch;
    // The finished mandatory step put in front must not be counted, so one open step reads "1"
    // although the process has two.
    for (const auto& [offen, erwartet] : {std::pair{1, u"· 1 required step open"_s}, std::pair{3, u"· 3 required steps open"_s}}) {
        std::vector<ProzessPunkt> punkte{punkt(u"fertig"_s, false, true)};
        for (int i = 0; i < offen; ++i)
            punkte.push_back(punkt(u"P"_s));
        section(projektMit({instanz(u"Onboarding"_s, punkte)}));
        ASSERT_EQ(karten().size(), 1u);
        EXPECT_EQ(text(karte(0), "prozessPflicht"), erwartet);
    }
}

TEST_F(ProzesseSectionTest, FinishedProcessesStandAfterRunningOnesAndCanBeReopened)
{
    // Stored as B, C, A and shown as B, A, C. The stored order does not change in this test;
    // finishing and reopening alter the flag, and the display order follows from it.
    const ProzessInstanz b = instanz(u"B"_s, {punkt(u"offen"_s)});
    const ProzessInstanz c = instanz(u"C"_s, {}, true);
    const ProzessInstanz a = instanz(u"A"_s, {punkt(u"Pflicht offen"_s)});
    const QString id = projektMit({b, c, a});
    section(id);
    EXPECT_EQ(namen(), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_FALSE(teil(karte(2), "abgeschlossen")->isHidden());
    EXPECT_DOUBLE_EQ(deckkraft(karte(2)), 0.7);
    EXPECT_EQ(abschluss(karte(2))->text(), u"Wieder öffnen"_s);

    // Reopened, C goes back to its stored place between B and A, and on disk it is still index 1.
    abschluss(karte(2))->trigger();
    EXPECT_EQ(namen(), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_FALSE(aufPlatte(id).prozesse[1].abgeschlossen);

    // Finishing with an open mandatory point is allowed; the card dims and moves last.
    abschluss(karte(0))->trigger();
    EXPECT_EQ(namen(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    ProzessKarte* fertig = karte(2);
    EXPECT_TRUE(aufPlatte(id).prozesse[0].abgeschlossen);
    EXPECT_FALSE(teil(fertig, "abgeschlossen")->isHidden());
    EXPECT_DOUBLE_EQ(deckkraft(fertig), 0.7);
    EXPECT_EQ(abschluss(fertig)->text(), u"Wieder öffnen"_s);
    // Card 0 is now C, reopened above: full opacity and the label for finishing are back.
    EXPECT_DOUBLE_EQ(deckkraft(karte(0)), 1.0);
    EXPECT_EQ(abschluss(karte(0))->text(), u"Prozess abschließen"_s);
    // Its points stay usable.
    EXPECT_TRUE(haken(zeile(2, 0))->isEnabled());
}

TEST_F(ProzesseSectionTest, TickingStoresTheMomentAndUntickingClearsIt)
{
    const QDateTime erst(QDate(2026, 3, 10), QTime(9, 30));
    // Fixed, so the stored moment can be compared exactly.
    Clock::setFixed(erst);
    const QString id = projektMit({instanz(u"Kickoff"_s, {punkt(u"Agenda"_s), punkt(u"Raum"_s)})});
    section(id);
    haken(zeile(0, 1))->click();
    Project p = aufPlatte(id);
    EXPECT_TRUE(p.prozesse[0].punkte[1].erledigt);
    EXPECT_EQ(p.prozesse[0].punkte[1].erledigtAm, Date::fromDateTime(erst));
    EXPECT_FALSE(p.prozesse[0].punkte[0].erledigt);
    EXPECT_EQ(text(karte(0), "prozessAnzahl"), u"1/2"_s);
    EXPECT_TRUE(teil<QLabel>(zeile(0, 1), "punktTitel")->font().strikeOut());

    // The row is looked up again for each click, so the test does not depend on the row surviving
    // the redraw.
    haken(zeile(0, 1))->click();
    p = aufPlatte(id);
    EXPECT_FALSE(p.prozesse[0].punkte[1].erledigt);
    EXPECT_FALSE(p.prozesse[0].punkte[1].erledigtAm.has_value());

    // 60'000 milliseconds, the 60 seconds added to the expected moment below. Ticking again must
    // store the new moment and not bring back the first one.
    Clock::advance(60'000);
    haken(zeile(0, 1))->click();
    EXPECT_EQ(aufPlatte(id).prozesse[0].punkte[1].erledigtAm, Date::fromDateTime(erst.addSecs(60)));
    // Ticking every point does not finish the process.
    haken(zeile(0, 0))->click();
    EXPECT_FALSE(aufPlatte(id).prozesse[0].abgeschlossen);
}

TEST_F(ProzesseSectionTest, TheResponsiblePickerStoresOnlyTheParticipantsId)
{
    const Beteiligter anna = beteiligter(u"Anna Berg"_s);
    const Beteiligter ben = beteiligter(u"Ben Kurz"_s);
    const QString id = projektMit({instanz(u"Kickoff"_s, {punkt(u"Agenda"_s)})}, {anna, ben});
    section(id);
    QComboBox* box = verantwortlich(zeile(0, 0));
    // The list is filled on demand. Opening it gives three entries: the placeholder at index 0 and
    // the two participants.
    box->showPopup();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), u"— Verantwortlich —"_s);
    EXPECT_EQ(box->itemText(2), u"Ben Kurz"_s);
    box->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it itself.
    Q_EMIT box->activated(2);
    EXPECT_EQ(aufPlatte(id).prozesse[0].punkte[0].verantwortlichId, ben.id);
    EXPECT_EQ(verantwortlich(zeile(0, 0))->currentText(), u"Ben Kurz"_s);
    // Back to the placeholder, which clears the stored id. box is still in use after a store
    // change, which relies on the row being redrawn in place.
    box->setCurrentIndex(0);
    Q_EMIT box->activated(0);
    EXPECT_FALSE(aufPlatte(id).prozesse[0].punkte[0].verantwortlichId.has_value());
}

TEST_F(ProzesseSectionTest, AClosedPickerHoldsOnlyItsChoiceAndListsEveryoneOnceFocused)
{
    std::vector<Beteiligter> team;
    // Padded to three digits, so index 41 is "Person 041" and the next one "Person 042".
    for (int i = 0; i < 200; ++i)
        team.push_back(beteiligter(u"Person %1"_s.arg(i, 3, 10, QLatin1Char('0'))));
    ProzessPunkt mitWem = punkt(u"Agenda"_s);
    mitWem.verantwortlichId = team[41].id;
    ProzessPunkt weg = punkt(u"Raum"_s);
    weg.verantwortlichId = QUuid::createUuid(); // a participant removed since
    const QString id = projektMit({instanz(u"Kickoff"_s, {mitWem, weg, punkt(u"Kaffee"_s)})}, team);
    section(id);
    const std::vector<ProzessPunktZeile*> z = zeilen(karte(0));
    ASSERT_EQ(z.size(), 3u);
    // Row and text shown while closed. An id that matches nobody looks the same as no id at all:
    // the placeholder.
    const std::pair<int, QString> geschlossen[] = {{0, u"Person 041"_s}, {1, u"— Verantwortlich —"_s}, {2, u"— Verantwortlich —"_s}};
    for (const auto& [i, gezeigt] : geschlossen) {
        EXPECT_EQ(verantwortlich(z[std::size_t(i)])->count(), 1) << i;
        EXPECT_EQ(verantwortlich(z[std::size_t(i)])->currentText(), gezeigt) << i;
    }

    // Reached by the keyboard: the whole list, the choice kept, the arrow keys move on.
    BedarfsAuswahl* box = verantwortlich(z[0]);
    // Sent straight to the box, so the window need not be active for the test to run.
    QFocusEvent fokus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &fokus);
    // The 200 participants and the placeholder.
    ASSERT_EQ(box->count(), 201);
    EXPECT_EQ(box->currentText(), u"Person 041"_s);
    // One step down from index 41 must store participant 42. Had filling the list lost the current
    // choice, the key would start from another entry.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(aufPlatte(id).prozesse[0].punkte[0].verantwortlichId, team[42].id);
    EXPECT_EQ(verantwortlich(zeile(0, 0))->currentText(), u"Person 042"_s);
    // The removed participant's id stays stored while the row shows no one.
    EXPECT_EQ(aufPlatte(id).prozesse[0].punkte[1].verantwortlichId, weg.verantwortlichId);
}

TEST_F(ProzesseSectionTest, AChangedProcessRedrawsItsRowsInPlaceAndLeavesTheOtherCardAlone)
{
    // With the copy added below, A has three rows and B one. The copy carries the same id as the
    // point it was made from, so rows cannot be matched by id alone.
    ProzessInstanz a = instanz(u"A"_s, {punkt(u"Agenda"_s), punkt(u"Raum"_s)});
    const ProzessInstanz b = instanz(u"B"_s, {punkt(u"Protokoll"_s)});
    // A copied point keeps a row of its own.
    a.punkte.push_back(a.punkte[1]);
    const QString id = projektMit({a, b});
    section(id);
    // A QPointer turns null when its widget is deleted, which tells a card that was kept from one
    // that was rebuilt.
    const QPointer<ProzessKarte> karteA = karte(0);
    const QPointer<ProzessKarte> karteB = karte(1);
    // Flat list: indices 0 to 2 are the rows of A, index 3 is the row of B.
    std::vector<QPointer<ProzessPunktZeile>> vorher;
    for (ProzessKarte* k : {karteA.data(), karteB.data()})
        for (ProzessPunktZeile* z : zeilen(k))
            vorher.emplace_back(z);
    ASSERT_EQ(vorher.size(), 4u);

    // One change by the user in A and one made directly in the store in B, so both cards have
    // something to redraw.
    haken(zeile(0, 0))->click();
    EXPECT_TRUE(ProzessAenderung::verantwortlichSetzen(*projekte, id, b.id, b.punkte[0].id, QUuid::createUuid()));
    ASSERT_EQ(karten().size(), 2u);
    // Processing events does not by itself carry out every deleteLater(). Sending the deferred
    // deletions makes a replaced widget really go, so its pointer reads null below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(karte(0), karteA.data());
    EXPECT_EQ(karte(1), karteB.data());
    std::vector<ProzessPunktZeile*> jetzt = zeilen(karteA);
    for (ProzessPunktZeile* z : zeilen(karteB))
        jetzt.push_back(z);
    ASSERT_EQ(jetzt.size(), vorher.size());
    for (std::size_t i = 0; i < jetzt.size(); ++i)
        EXPECT_EQ(jetzt[i], vorher[i].data()) << i;
    EXPECT_TRUE(teil<QLabel>(jetzt[0], "punktTitel")->font().strikeOut());

    // Removing one process takes only its card.
    EXPECT_TRUE(ProzessAenderung::entfernen(*projekte, id, a.id));
    EXPECT_EQ(namen(), QStringList{u"B"_s});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(karteA.isNull());
    EXPECT_EQ(karte(0), karteB.data());
    EXPECT_EQ(zeilen(karteB).at(0), vorher[3].data());
}

TEST_F(ProzesseSectionTest, APointBecomesTheLastNumberedTaskAndIsOpened)
{
    // Also fixes Date::now(), which is compared with the creation time of the new task.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    const Beteiligter anna = beteiligter(u"Anna Berg"_s);
    // Three points for the three outcomes: every field filled, a responsible id that matches no
    // participant, and nothing but a title.
    ProzessPunkt voll = punkt(u"Zugänge einrichten"_s);
    voll.hinweis = u"VPN und Repo"_s;
    voll.verantwortlichId = anna.id;
    voll.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 13), QTime(0, 0)));
    ProzessPunkt weg = punkt(u"Übergabe"_s);
    weg.verantwortlichId = QUuid::createUuid(); // a participant removed since
    const ProzessPunkt leer = punkt(u"Kaffee"_s);
    const QString id = projektMit({instanz(u"Onboarding"_s, {voll, weg, leer})}, {anna});
    // Gives the project a task beforehand, so that "last" and "next number" can be told from
    // "first" and "1".
    EXPECT_TRUE(projekte->aendern(id, [](Project& p) {
        ProjektAufgabe vorher;
        vorher.id = QUuid::createUuid();
        vorher.titel = u"Bestehend"_s;
        p.aufgaben.push_back(vorher);
    }));
    // Read back from disk, because the number is not set here; the new task is expected to get
    // this one plus 1.
    const qint64 letzteNummer = aufPlatte(id).aufgaben.back().nummer;
    section(id);
    // Attached before the first click, so its count covers all opened tasks of this section.
    QSignalSpy geoeffnet(m_section.get(), &ProzesseSection::aufgabeOeffnen);
    EXPECT_EQ(aufgabe(zeile(0, 0))->text(), u"aufs Board"_s);
    EXPECT_EQ(aufgabe(zeile(0, 0))->toolTip(), u"Diesen Schritt als echte Aufgabe aufs Board übernehmen"_s);

    aufgabe(zeile(0, 0))->click();
    Project p = aufPlatte(id);
    ASSERT_EQ(p.aufgaben.size(), 2u);
    // Refers into p. It must not be used after p is assigned again further down.
    const ProjektAufgabe& a = p.aufgaben.back();
    EXPECT_EQ(a.titel, u"Zugänge einrichten"_s);
    EXPECT_EQ(a.art, ProjektAufgabe::Art::task);
    EXPECT_EQ(a.status, ProjektAufgabe::Status::geplant);
    EXPECT_EQ(a.faellig, voll.faellig);
    EXPECT_EQ(a.verantwortlichId, anna.id);
    EXPECT_EQ(a.verantwortlich, u"Anna Berg"_s);
    EXPECT_EQ(a.notizen, u"VPN und Repo"_s);
    EXPECT_EQ(a.quelle, u"Prozess: Onboarding"_s);
    EXPECT_EQ(a.createdAt, Date::now());
    EXPECT_EQ(a.nummer, letzteNummer + 1);
    // Empty optionals read as false, so this fails as soon as one of the four fields is set.
    EXPECT_FALSE(a.gateId || a.erledigtAm || a.zugewiesenId || a.sprintId);
    // The link from the point to its task. It is what turns the button from "aufs Board" into
    // "Aufgabe".
    EXPECT_EQ(p.prozesse[0].punkte[0].aufgabeId, a.id);
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_EQ(geoeffnet[0][0].toUuid(), a.id);
    EXPECT_EQ(aufgabe(zeile(0, 0))->text(), u"Aufgabe"_s);

    // "Aufgabe" opens the linked task, also after the task was deleted elsewhere.
    EXPECT_TRUE(projekte->aendern(id, [](Project& x) { x.aufgaben.pop_back(); }));
    aufgabe(zeile(0, 0))->click();
    ASSERT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet[1][0].toUuid(), a.id);
    EXPECT_EQ(aufPlatte(id).aufgaben.size(), 1u);

    // The unknown id is copied to the task as it is; there is no participant to take a name from,
    // so the name stays empty.
    aufgabe(zeile(0, 1))->click();
    p = aufPlatte(id);
    EXPECT_EQ(p.aufgaben.back().verantwortlichId, weg.verantwortlichId);
    EXPECT_EQ(p.aufgaben.back().verantwortlich, QString());

    // Missing values stay missing: no due date, no responsible person and empty notes.
    aufgabe(zeile(0, 2))->click();
    p = aufPlatte(id);
    EXPECT_FALSE(p.aufgaben.back().faellig.has_value());
    EXPECT_FALSE(p.aufgaben.back().verantwortlichId.has_value());
    EXPECT_EQ(p.aufgaben.back().verantwortlich, QString());
    EXPECT_EQ(p.aufgaben.back().notizen, QString());
}

TEST_F(ProzesseSectionTest, ASecondConversionOfALinkedPointOpensTheLinkedTaskInsteadOfMakingAnother)
{
    const ProzessInstanz run = instanz(u"Onboarding"_s, {punkt(u"Zugänge"_s)});
    const QString id = projektMit({run});
    section(id);
    QSignalSpy geoeffnet(m_section.get(), &ProzesseSection::aufgabeOeffnen);
    // Converts the point without the button and returns the id of the task made.
    const auto erste = ProzessAenderung::alsAufgabe(*projekte, id, run.id, run.punkte[0].id);
    // The row has not been redrawn yet: it still offers "aufs Board".
    const QSignalBlocker stumm(projekte.get());
    // The store's signals are blocked from here to the end of the test, so the section hears of no
    // further change. The second call must notice the link in the stored point by itself and
    // return the same id.
    const auto zweite = ProzessAenderung::alsAufgabe(*projekte, id, run.id, run.punkte[0].id);
    ASSERT_TRUE(erste.has_value());
    EXPECT_EQ(zweite, erste);
    EXPECT_EQ(projekte->project(id)->aufgaben.size(), 1u);

    // A link that arrived by the sync while the row showed "aufs Board".
    const QUuid vomServer = QUuid::createUuid();
    // This link names a task the project does not hold. The stored id still has to be returned,
    // and the number of tasks stay at 1.
    EXPECT_TRUE(projekte->aendern(id, [&](Project& p) {
        ProzessPunkt neu = punkt(u"Schlüssel"_s);
        neu.aufgabeId = vomServer;
        p.prozesse[0].punkte.push_back(neu);
    }));
    // The point was created inside the lambda, so its id is fetched from the store.
    const QUuid neuId = projekte->project(id)->prozesse[0].punkte[1].id;
    EXPECT_EQ(ProzessAenderung::alsAufgabe(*projekte, id, run.id, neuId), vomServer);
    EXPECT_EQ(projekte->project(id)->aufgaben.size(), 1u);
}

// A project holding a number it cannot write refuses every change: a point
// made a task then has no task to open, and the card says why.
TEST_F(ProzesseSectionTest, AChangeTheStoreRefusesOpensNothingAndSaysSo)
{
    // Each case names the button to press through one of the helpers above, so both kinds of
    // change run through the same checks.
    const struct {
        const char* name;
        QToolButton* (*knopf)(ProzessPunktZeile*);
    } faelle[] = {{"als Aufgabe", &aufgabe}, {"abhaken", &haken}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString id = projektMit({instanz(u"Onboarding"_s, {punkt(u"Zugänge"_s)})});
        section(id);
        // A changed copy is put in by way of applyFromSync(), since an ordinary change to such a
        // project is what the store refuses.
        Project unschreibbar = *projekte->project(id);
        unschreibbar.eskalationsSchwelle = std::numeric_limits<double>::quiet_NaN();
        projekte->applyFromSync(unschreibbar);
        // Lets the section take in the replaced project before the row is fetched.
        QApplication::processEvents();
        // A message left from the case before would satisfy the check on the text without this
        // click having shown anything.
        QToolTip::hideText();
        QSignalSpy geoeffnet(m_section.get(), &ProzesseSection::aufgabeOeffnen);

        fall.knopf(zeile(0, 0))->click();
        // Both buttons must leave the project as it was: no task opened or made, and no moment of
        // completion stored.
        EXPECT_EQ(geoeffnet.size(), 0);
        EXPECT_TRUE(projekte->project(id)->aufgaben.empty());
        EXPECT_FALSE(projekte->project(id)->prozesse[0].punkte[0].erledigtAm.has_value());
        EXPECT_TRUE(QToolTip::text().startsWith(u"Nicht gespeichert — "_s)) << QToolTip::text().toStdString();
    }
}

TEST_F(ProzesseSectionTest, RemovingAsksFirstAndKeepsTheTasksMadeFromThePoints)
{
    // One of the two points is done, which gives the 1/2 in the question.
    const ProzessInstanz run = instanz(u"Onboarding"_s, {punkt(u"Zugänge"_s, false, true), punkt(u"Raum"_s)});
    const QString id = projektMit({run});
    section(id);
    // Makes a task first, so the test can show that it outlives the process.
    aufgabe(zeile(0, 0))->click();

    // Set before the action is triggered, because the question is asked and answered within
    // trigger().
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    teil<QAction>(karte(0), "prozessEntfernen")->trigger();
    ASSERT_TRUE(ModalQuestion::lastQuestion().has_value());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Prozess entfernen?"_s);
    // The two escapes are Unicode direction isolates around the inserted name; they keep a name
    // written from right to left from reordering the sentence.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„\u2068Onboarding\u2069“ wird aus dem Projekt entfernt — der Fortschritt (1/2) geht verloren. Die Vorlage bleibt erhalten."_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Entfernen"_s);
    EXPECT_EQ(aufPlatte(id).prozesse.size(), 1u);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    // The stored answer is set anew for this second question. After it the process is gone, its
    // task stays, and the empty notice takes the place of the cards.
    teil<QAction>(karte(0), "prozessEntfernen")->trigger();
    const Project p = aufPlatte(id);
    EXPECT_TRUE(p.prozesse.empty());
    EXPECT_EQ(p.aufgaben.size(), 1u);
    EXPECT_TRUE(karten().empty());
    EXPECT_FALSE(teil(m_section.get(), "keinProzess")->isHidden());
}

TEST_F(ProzesseSectionTest, EmptyAndMissingProjectsAndAnOverdueChipOnADonePoint)
{
    const QString leer = projektMit({});
    section(leer);
    EXPECT_FALSE(teil(m_section.get(), "keinProzess")->isHidden());
    EXPECT_GE(teil(m_section.get(), "keinProzess")->minimumHeight(), 200);
    // Both sheets are found as children of the section by object name, and closed again so that
    // the next part starts without an open dialog.
    teil<QPushButton>(m_section.get(), "prozessStarten")->click();
    ASSERT_NE(m_section->findChild<QDialog*>(u"startBlatt"_s), nullptr);
    m_section->findChild<QDialog*>(u"startBlatt"_s)->close();
    teil<QPushButton>(m_section.get(), "vorlagenBearbeiten")->click();
    ASSERT_NE(m_section->findChild<QDialog*>(u"vorlagenBlatt"_s), nullptr);
    EXPECT_EQ(m_section->findChild<QDialog*>(u"vorlagenBlatt"_s)->windowModality(), Qt::WindowModal);
    m_section->findChild<QDialog*>(u"vorlagenBlatt"_s)->close();

    // A project gone: only the header row.
    section(u"weg"_s);
    EXPECT_TRUE(teil(m_section.get(), "keinProzess")->isHidden());
    EXPECT_TRUE(karten().empty());

    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    ProzessPunkt alt = punkt(u"Abnahme"_s, false, true);
    // Due at midnight of the day before the fixed clock. The point is done and still counts as
    // overdue on its chip, while a point without a due date has no chip at all.
    alt.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    section(projektMit({instanz(u"Abschluss"_s, {alt, punkt(u"Ohne Frist"_s)})}));
    ASSERT_NE(zeile(0, 0)->findChild<FristChip*>(), nullptr);
    EXPECT_TRUE(zeile(0, 0)->findChild<FristChip*>()->ueberfaellig());
    EXPECT_EQ(zeile(0, 1)->findChild<FristChip*>(), nullptr);
}

} // namespace
} // namespace kx::test
