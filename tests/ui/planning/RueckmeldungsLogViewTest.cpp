/*
 * Checks a log view of a project's feedback entries against a real store. Entries with fixed times
 * are stored, the view is built on the project id, and its rows are read back as lists of texts.
 * The first test covers order, row contents, person links and the empty line, the second covers
 * what happens to the row widgets on an edit. After a store change the tests run the event loop
 * before they read the rows again.
 */
#include "base/DateText.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/planning/RueckmeldungsLogView.h"
#include "ui/review/BlattUmgebung.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

class RueckmeldungsLogTest : public BlattUmgebung {
protected:
    // Entries share the day and the hour, so the minute alone decides their order. It must lie
    // between 0 and 59 to give a valid QTime.
    static Rueckmeldung eintrag(const QUuid& aufgabeId, Rueckmeldung::Typ typ, const QString& text, int minute)
    {
        Rueckmeldung r = Rueckmeldung::neu(aufgabeId, typ, text, u"manuell"_s);
        r.datum = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, minute)));
        return r;
    }
};

TEST_F(RueckmeldungsLogTest, NewestFirstWithStatusTextAndEffortLines)
{
    Project p = projects->create(u"Nordwerk"_s);
    ProjektAufgabe angebot{.id = QUuid::createUuid(), .titel = u"Angebot"_s};
    p.aufgaben = {angebot};
    p.beteiligte = {Beteiligter{.id = QUuid::createUuid(), .name = u"Eva Berg"_s}};
    // No task of the project has this id, so the row has to fall back to the placeholder title.
    const QUuid geloescht = QUuid::createUuid();
    Rueckmeldung wechsel = eintrag(angebot.id, Rueckmeldung::Typ::statuswechsel, QString(), 30);
    wechsel.statusAlt = ProjektAufgabeStatus::inBearbeitung;
    wechsel.statusNeu = ProjektAufgabeStatus::zurAbnahme;
    Rueckmeldung halb = eintrag(angebot.id, Rueckmeldung::Typ::statuswechsel, u"  "_s, 10);
    halb.statusNeu = ProjektAufgabeStatus::inTest; // only one side: no status line
    Rueckmeldung null = eintrag(geloescht, Rueckmeldung::Typ::verzoegerung, u"Eva Berg wartet"_s, 20);
    // Zero is a set value and must give the line "0,0 PT". The entry "ohne Zahl" leaves the field
    // unset and gets no such line.
    null.restaufwandPT = 0;
    // The stored minutes 10, 30, 30, 20, 0 must appear as 30, 30, 20, 10, 0. The two entries at
    // 9:30 keep their stored order, so "fertig" stays ahead of the status change.
    p.rueckmeldungen = {
        halb,
        eintrag(angebot.id, Rueckmeldung::Typ::erledigt, u"fertig"_s, 30), // same time as the change, appended before it
        wechsel,
        null,
        eintrag(angebot.id, Rueckmeldung::Typ::verzoegerung, u"ohne Zahl"_s, 0),
    };
    projects->update(p);

    RueckmeldungsLogView log(p.id, *projects, *personen);
    const QString datum = DateText().abbreviatedDateTime(p.rueckmeldungen[1].datum);
    const QList<QStringList> erwartet{
        {u"Angebot"_s, datum, u"fertig"_s},
        {u"Angebot"_s, datum, u"in Bearbeitung → zur Abnahme"_s},
        {u"(gelöschte Aufgabe)"_s, DateText().abbreviatedDateTime(null.datum), u"Eva Berg wartet"_s, u"Restaufwand: 0,0 PT"_s},
        {u"Angebot"_s, DateText().abbreviatedDateTime(halb.datum), u"  "_s},
        {u"Angebot"_s, DateText().abbreviatedDateTime(p.rueckmeldungen[4].datum), u"ohne Zahl"_s},
    };
    EXPECT_EQ(log.zeilenTexte(), erwartet);
    // Names of participants are person links.
    const auto texte = log.findChildren<VerlinkterText*>();
    const auto eva = std::ranges::find(texte, u"Eva Berg wartet"_s, &VerlinkterText::text);
    // Stops here when no text matches, because the next line dereferences the iterator.
    ASSERT_NE(eva, texte.end());
    EXPECT_EQ((*eva)->verweise().size(), 1u);
    EXPECT_TRUE(log.findChild<QPushButton*>(QStringLiteral("schliessenKnopf"))->isDefault());

    // It follows the store while open, and a project gone leaves the empty line.
    log.show();
    // Removes the 9:00 entry, which is last in the stored list, so five rows become four.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.rueckmeldungen.pop_back(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.zeilenTexte().size(), 4);
    RueckmeldungsLogView fremd(u"weg"_s, *projects, *personen);
    EXPECT_TRUE(fremd.zeilenTexte().isEmpty());
    const auto leerZeile = [](const QWidget& w) {
        const auto labels = w.findChildren<QLabel*>();
        const auto it = std::ranges::find(labels, u"Noch keine Rückmeldungen."_s, &QLabel::text);
        // This view is never shown, so isVisible() would be false for its labels in any case.
        // isHidden() tells only whether the label itself was hidden.
        return it != labels.end() && !(*it)->isHidden();
    };
    EXPECT_TRUE(leerZeile(fremd));
    EXPECT_FALSE(leerZeile(log));
}

TEST_F(RueckmeldungsLogTest, AChangedEntryIsUpdatedInPlaceAndTheOthersStay)
{
    Project p = projects->create(u"Nordwerk"_s);
    ProjektAufgabe angebot{.id = QUuid::createUuid(), .titel = u"Angebot"_s};
    p.aufgaben = {angebot};
    p.rueckmeldungen = {eintrag(angebot.id, Rueckmeldung::Typ::erledigt, u"eins"_s, 30),
                        eintrag(angebot.id, Rueckmeldung::Typ::thema, u"zwei"_s, 20)};
    projects->update(p);
    RueckmeldungsLogView log(p.id, *projects, *personen);
    log.show();
    // Asks the list anew on each call, so the rows before and after the edit can be compared.
    const auto zeilen = [&] { return log.findChild<ZeilenListe*>()->zeilen(); };
    const std::vector<QWidget*> vorher = zeilen();
    ASSERT_EQ(vorher.size(), 2u);

    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.rueckmeldungen[0].text = u"eins neu"_s; }));
    QCoreApplication::processEvents();
    // Compares pointers, not contents: the same widgets in the same order prove that no row was
    // rebuilt.
    EXPECT_EQ(zeilen(), vorher);
    EXPECT_EQ(log.zeilenTexte().at(0).last(), u"eins neu"_s);
    EXPECT_EQ(log.zeilenTexte().at(1).last(), u"zwei"_s);
}

} // namespace
} // namespace kx::test
