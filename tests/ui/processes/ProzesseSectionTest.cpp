#include "ProzessFixture.h"

#include "ui/kit/FristChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKarte.h"
#include "ui/processes/ProzessPunktZeile.h"
#include "ui/processes/ProzesseSection.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ProzesseSectionTest : public ProzessFixture {
protected:
    ProzesseSection& section(const QString& projectId)
    {
        m_section = std::make_unique<ProzesseSection>(*projekte, *personen, projectId);
        m_section->resize(900, 700);
        return *m_section;
    }
    QStringList namen() const
    {
        QStringList out;
        for (ProzessKarte* k : m_section->karten())
            out << k->name()->text();
        return out;
    }
    ProzessKarte* karte(int i) const { return m_section->karten().at(std::size_t(i)); }
    ProzessPunktZeile* zeile(int k, int z) const { return karte(k)->zeilen().at(std::size_t(z)); }

    std::unique_ptr<ProzesseSection> m_section;
};

TEST_F(ProzesseSectionTest, FiguresCountDonePointsAndProgressCountsMandatoryOnesUnlessAllAreOptional)
{
    struct Fall {
        const char* name;
        std::vector<std::pair<bool, bool>> punkte; // optional, done
        QString anzahl;
        QString prozent;
        std::optional<QString> pflicht;
        double anteil;
        bool gruen;
    };
    const Fall faelle[] = {
        {"no points", {}, u"0/0"_s, u"0 %"_s, std::nullopt, 0.0, false},
        {"two of three mandatory, two optional open",
         {{false, true}, {false, true}, {false, false}, {true, false}, {true, false}},
         u"2/5"_s, u"66 %"_s, u"· 1 Pflichtschritt(e) offen"_s, 2.0 / 3.0, false},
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
        ASSERT_EQ(m_section->karten().size(), 1u) << f.name;
        ProzessKarte* k = karte(0);
        EXPECT_EQ(k->anzahl()->text(), f.anzahl) << f.name;
        EXPECT_EQ(k->prozent()->text(), f.prozent) << f.name;
        EXPECT_EQ(!k->pflicht()->isHidden(), f.pflicht.has_value()) << f.name;
        if (f.pflicht)
            EXPECT_EQ(k->pflicht()->text(), *f.pflicht) << f.name;
        EXPECT_DOUBLE_EQ(k->balkenAnteil(), f.anteil) << f.name;
        EXPECT_EQ(k->balkenGruen(), f.gruen) << f.name;
        EXPECT_EQ(int(k->zeilen().size()), int(f.punkte.size())) << f.name;
    }
}

TEST_F(ProzesseSectionTest, FinishedProcessesStandAfterRunningOnesAndCanBeReopened)
{
    const ProzessInstanz b = instanz(u"B"_s, {punkt(u"offen"_s)});
    const ProzessInstanz c = instanz(u"C"_s, {}, true);
    const ProzessInstanz a = instanz(u"A"_s, {punkt(u"Pflicht offen"_s)});
    const QString id = projektMit({b, c, a});
    section(id);
    EXPECT_EQ(namen(), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_FALSE(karte(2)->abgeschlossenBadge()->isHidden());
    EXPECT_DOUBLE_EQ(karte(2)->deckkraftGezeigt(), 0.7);
    EXPECT_EQ(karte(2)->abschlussAktion()->text(), u"Wieder öffnen"_s);

    karte(2)->abschlussAktion()->trigger();
    EXPECT_EQ(namen(), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_FALSE(aufPlatte(id).prozesse[1].abgeschlossen);

    // Finishing with an open mandatory point is allowed; the card dims and moves last.
    karte(0)->abschlussAktion()->trigger();
    EXPECT_EQ(namen(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    ProzessKarte* fertig = karte(2);
    EXPECT_TRUE(aufPlatte(id).prozesse[0].abgeschlossen);
    EXPECT_FALSE(fertig->abgeschlossenBadge()->isHidden());
    EXPECT_DOUBLE_EQ(fertig->deckkraftGezeigt(), 0.7);
    EXPECT_EQ(fertig->abschlussAktion()->text(), u"Wieder öffnen"_s);
    EXPECT_DOUBLE_EQ(karte(0)->deckkraftGezeigt(), 1.0);
    EXPECT_EQ(karte(0)->abschlussAktion()->text(), u"Prozess abschließen"_s);
    // Its points stay usable.
    EXPECT_TRUE(zeile(2, 0)->haken()->isEnabled());
}

TEST_F(ProzesseSectionTest, TickingStoresTheMomentAndUntickingClearsIt)
{
    const QDateTime erst(QDate(2026, 3, 10), QTime(9, 30));
    Clock::setFixed(erst);
    const QString id = projektMit({instanz(u"Kickoff"_s, {punkt(u"Agenda"_s), punkt(u"Raum"_s)})});
    section(id);
    zeile(0, 1)->haken()->click();
    Project p = aufPlatte(id);
    EXPECT_TRUE(p.prozesse[0].punkte[1].erledigt);
    EXPECT_EQ(p.prozesse[0].punkte[1].erledigtAm, Date::fromDateTime(erst));
    EXPECT_FALSE(p.prozesse[0].punkte[0].erledigt);
    EXPECT_EQ(karte(0)->anzahl()->text(), u"1/2"_s);
    EXPECT_TRUE(zeile(0, 1)->titel()->font().strikeOut());

    zeile(0, 1)->haken()->click();
    p = aufPlatte(id);
    EXPECT_FALSE(p.prozesse[0].punkte[1].erledigt);
    EXPECT_FALSE(p.prozesse[0].punkte[1].erledigtAm.has_value());

    Clock::advance(60'000);
    zeile(0, 1)->haken()->click();
    EXPECT_EQ(aufPlatte(id).prozesse[0].punkte[1].erledigtAm, Date::fromDateTime(erst.addSecs(60)));
    // Ticking every point does not finish the process.
    zeile(0, 0)->haken()->click();
    EXPECT_FALSE(aufPlatte(id).prozesse[0].abgeschlossen);
}

TEST_F(ProzesseSectionTest, TheResponsiblePickerStoresOnlyTheParticipantsId)
{
    const Beteiligter anna = beteiligter(u"Anna Berg"_s);
    const Beteiligter ben = beteiligter(u"Ben Kurz"_s);
    const QString id = projektMit({instanz(u"Kickoff"_s, {punkt(u"Agenda"_s)})}, {anna, ben});
    section(id);
    QComboBox* box = zeile(0, 0)->verantwortlich();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), u"— Verantwortlich —"_s);
    EXPECT_EQ(box->itemText(2), u"Ben Kurz"_s);
    box->setCurrentIndex(2);
    Q_EMIT box->activated(2);
    EXPECT_EQ(aufPlatte(id).prozesse[0].punkte[0].verantwortlichId, ben.id);
    EXPECT_EQ(zeile(0, 0)->verantwortlich()->currentText(), u"Ben Kurz"_s);
    box->setCurrentIndex(0);
    Q_EMIT box->activated(0);
    EXPECT_FALSE(aufPlatte(id).prozesse[0].punkte[0].verantwortlichId.has_value());
}

TEST_F(ProzesseSectionTest, APointBecomesTheLastNumberedTaskAndIsOpened)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    const Beteiligter anna = beteiligter(u"Anna Berg"_s);
    ProzessPunkt voll = punkt(u"Zugänge einrichten"_s);
    voll.hinweis = u"VPN und Repo"_s;
    voll.verantwortlichId = anna.id;
    voll.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 13), QTime(0, 0)));
    ProzessPunkt weg = punkt(u"Übergabe"_s);
    weg.verantwortlichId = QUuid::createUuid(); // a participant removed since
    const ProzessPunkt leer = punkt(u"Kaffee"_s);
    const QString id = projektMit({instanz(u"Onboarding"_s, {voll, weg, leer})}, {anna});
    projekte->aendern(id, [](Project& p) {
        ProjektAufgabe vorher;
        vorher.id = QUuid::createUuid();
        vorher.titel = u"Bestehend"_s;
        p.aufgaben.push_back(vorher);
    });
    const qint64 letzteNummer = aufPlatte(id).aufgaben.back().nummer;
    section(id);
    QSignalSpy geoeffnet(m_section.get(), &ProzesseSection::aufgabeOeffnen);
    EXPECT_EQ(zeile(0, 0)->aufgabe()->text(), u"aufs Board"_s);
    EXPECT_EQ(zeile(0, 0)->aufgabe()->toolTip(), u"Diesen Schritt als echte Aufgabe aufs Board übernehmen"_s);

    zeile(0, 0)->aufgabe()->click();
    Project p = aufPlatte(id);
    ASSERT_EQ(p.aufgaben.size(), 2u);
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
    EXPECT_FALSE(a.gateId || a.erledigtAm || a.zugewiesenId || a.sprintId);
    EXPECT_EQ(p.prozesse[0].punkte[0].aufgabeId, a.id);
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_EQ(geoeffnet[0][0].toUuid(), a.id);
    EXPECT_EQ(zeile(0, 0)->aufgabe()->text(), u"Aufgabe"_s);

    // "Aufgabe" opens the linked task, also after the task was deleted elsewhere.
    projekte->aendern(id, [](Project& x) { x.aufgaben.pop_back(); });
    zeile(0, 0)->aufgabe()->click();
    ASSERT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet[1][0].toUuid(), a.id);
    EXPECT_EQ(aufPlatte(id).aufgaben.size(), 1u);

    zeile(0, 1)->aufgabe()->click();
    p = aufPlatte(id);
    EXPECT_EQ(p.aufgaben.back().verantwortlichId, weg.verantwortlichId);
    EXPECT_EQ(p.aufgaben.back().verantwortlich, QString());

    zeile(0, 2)->aufgabe()->click();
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
    const auto erste = ProzessAenderung::alsAufgabe(*projekte, id, run.id, run.punkte[0].id);
    // The row has not been redrawn yet: it still offers "aufs Board".
    const QSignalBlocker stumm(projekte.get());
    const auto zweite = ProzessAenderung::alsAufgabe(*projekte, id, run.id, run.punkte[0].id);
    ASSERT_TRUE(erste.has_value());
    EXPECT_EQ(zweite, erste);
    EXPECT_EQ(projekte->project(id)->aufgaben.size(), 1u);

    // A link that arrived by the sync while the row showed "aufs Board".
    const QUuid vomServer = QUuid::createUuid();
    projekte->aendern(id, [&](Project& p) {
        ProzessPunkt neu = punkt(u"Schlüssel"_s);
        neu.aufgabeId = vomServer;
        p.prozesse[0].punkte.push_back(neu);
    });
    const QUuid neuId = projekte->project(id)->prozesse[0].punkte[1].id;
    EXPECT_EQ(ProzessAenderung::alsAufgabe(*projekte, id, run.id, neuId), vomServer);
    EXPECT_EQ(projekte->project(id)->aufgaben.size(), 1u);
}

TEST_F(ProzesseSectionTest, RemovingAsksFirstAndKeepsTheTasksMadeFromThePoints)
{
    const ProzessInstanz run = instanz(u"Onboarding"_s, {punkt(u"Zugänge"_s, false, true), punkt(u"Raum"_s)});
    const QString id = projektMit({run});
    section(id);
    zeile(0, 0)->aufgabe()->click();

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    karte(0)->entfernenAktion()->trigger();
    ASSERT_TRUE(ModalQuestion::lastQuestion().has_value());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Prozess entfernen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„Onboarding“ wird aus dem Projekt entfernt — der Fortschritt (1/2) geht verloren. Die Vorlage bleibt erhalten."_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Entfernen"_s);
    EXPECT_EQ(aufPlatte(id).prozesse.size(), 1u);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    karte(0)->entfernenAktion()->trigger();
    const Project p = aufPlatte(id);
    EXPECT_TRUE(p.prozesse.empty());
    EXPECT_EQ(p.aufgaben.size(), 1u);
    EXPECT_TRUE(m_section->karten().empty());
    EXPECT_FALSE(m_section->leer()->isHidden());
}

TEST_F(ProzesseSectionTest, EmptyAndMissingProjectsAndAnOverdueChipOnADonePoint)
{
    const QString leer = projektMit({});
    section(leer);
    EXPECT_FALSE(m_section->leer()->isHidden());
    EXPECT_GE(m_section->leer()->minimumHeight(), 200);
    m_section->leerStartenKnopf()->click();
    ASSERT_NE(m_section->startBlatt(), nullptr);
    m_section->startBlatt()->close();
    m_section->vorlagenKnopf()->click();
    ASSERT_NE(m_section->vorlagenBlatt(), nullptr);
    EXPECT_EQ(m_section->vorlagenBlatt()->windowModality(), Qt::WindowModal);
    m_section->vorlagenBlatt()->close();

    // A project gone: only the header row.
    section(u"weg"_s);
    EXPECT_TRUE(m_section->leer()->isHidden());
    EXPECT_TRUE(m_section->karten().empty());

    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    ProzessPunkt alt = punkt(u"Abnahme"_s, false, true);
    alt.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    section(projektMit({instanz(u"Abschluss"_s, {alt, punkt(u"Ohne Frist"_s)})}));
    ASSERT_NE(zeile(0, 0)->frist(), nullptr);
    EXPECT_TRUE(zeile(0, 0)->frist()->ueberfaellig());
    EXPECT_EQ(zeile(0, 1)->frist(), nullptr);
}

} // namespace
} // namespace kx::test
