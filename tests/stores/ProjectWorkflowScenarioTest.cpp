/*
 * Runs project workflows from file to file: a project is written as JSON, loaded by a
 * ProjectStore, copied, changed through Project's own methods, handed back with update() and
 * flushed. The file is then decoded without the store, so each check covers the change and its way
 * to disk together. speichern() has to run before the store is constructed, and flush() before
 * gespeichert(), which reads the file directly. Tasks are found again by title or id.
 */
#include "base/Paths.h"
#include "stores/ProjectStore.h"
#include "StoreTestFiles.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx {
namespace {

using Status = ProjektAufgabe::Status;

// Sets no number, so the numbers found in the saved file were given out by the code under test.
ProjektAufgabe aufgabe(const QString& titel, Status status = Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    return a;
}

Taetigkeit buchung(double stunden)
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.stunden = stunden;
    return t;
}

// aufgabeId stays empty for a suggestion that belongs to no existing task. The suggestion starts
// open and without a decision time, which lets the tests see that deciding it sets both.
PLVorschlag vorschlag(PLVorschlag::Typ typ, std::optional<QUuid> aufgabeId, const QString& beschreibung)
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = QStringLiteral("ki");
    v.quelleLabel = QStringLiteral("Projektauswertung");
    v.typ = typ;
    v.zustand = PLVorschlag::Zustand::offen;
    v.aufgabeId = aufgabeId;
    v.beschreibung = beschreibung;
    return v;
}

// An editor's way: change a copy, hand it to the store, then read what reached the disk.
class ProjectWorkflowScenario : public test::IsolatedTest {
protected:
    // The file holds a list, so the single project is wrapped in a vector. ASSERT_TRUE leaves only
    // this helper: a failed write is recorded as a fatal failure, but the calling test runs on.
    void speichern(const Project& p)
    {
        ASSERT_TRUE(test::writeFileBytes(Paths::projectsFile(), *encodeJson(std::vector<Project>{p})));
    }

    // Returns a value, which rules out the ASSERT macros. An undecodable file or an empty list is
    // therefore reported by EXPECT and answered with a default Project, so the caller can go on
    // without dereferencing nothing.
    static Project gespeichert()
    {
        auto saved = decodeJson<std::vector<Project>>(test::fileBytes(Paths::projectsFile()));
        EXPECT_TRUE(saved && saved->size() == 1u);
        return saved && !saved->empty() ? saved->front() : Project{};
    }

    // Returns the first task with this title, or nullptr, which the tests also use to show that a
    // task is gone. The pointer leads into p and holds only while p lives and its task list is
    // unchanged.
    static const ProjektAufgabe* mitTitel(const Project& p, const QString& titel)
    {
        const auto it = std::ranges::find(p.aufgaben, titel, &ProjektAufgabe::titel);
        return it == p.aufgaben.end() ? nullptr : &*it;
    }

    // Keeps the stored order, so a comparison checks the sequence of the entries as well as their
    // kinds and number.
    static std::vector<Rueckmeldung::Typ> verlaufVon(const Project& p, const QUuid& aufgabeId)
    {
        std::vector<Rueckmeldung::Typ> typen;
        for (const Rueckmeldung& r : p.rueckmeldungen)
            if (r.aufgabeId == aufgabeId)
                typen.push_back(r.typ);
        return typen;
    }
};

TEST_F(ProjectWorkflowScenario, TaskSentForReviewInAPlanningProjectIsSavedWithItsNumberedReviewTask)
{
    Project p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Neubau Nordwerk");
    p.planungAktiv = true;
    p.aufgaben = {aufgabe(QStringLiteral("Statik prüfen"), Status::inBearbeitung)};
    speichern(p);

    ProjectStore store;
    // A copy: the store learns of the edits below only through update().
    Project geaendert = *store.project(QStringLiteral("p1"));
    // The id is kept by value because the status change adds a second task, and a reference into a
    // growing list could dangle.
    const QUuid geprueft = geaendert.aufgaben[0].id;
    geaendert.setStatus(geprueft, Status::zurAbnahme, QStringLiteral("fertig"), QStringLiteral("manuell"));
    store.update(geaendert);
    store.flush();

    const Project s = gespeichert();
    // One task went in; the second is the review task that the status change created.
    ASSERT_EQ(s.aufgaben.size(), 2u);
    EXPECT_EQ(s.aufgaben[0].status, Status::zurAbnahme);
    const ProjektAufgabe* pruefung = mitTitel(s, QStringLiteral("Prüfen & abnehmen: Statik prüfen"));
    ASSERT_NE(pruefung, nullptr);
    EXPECT_EQ(pruefung->prueftFuerId, geprueft);
    // Neither task was numbered by the test: the existing one gets 1, the review task the next
    // number, 2.
    EXPECT_EQ(pruefung->nummer, 2);
    EXPECT_EQ(s.aufgaben[0].nummer, 1);
    EXPECT_FALSE(s.kuerzel.isEmpty());
    // Exactly one entry: creating the review task leaves no further trace in the history of the
    // task under review.
    EXPECT_EQ(verlaufVon(s, geprueft), std::vector{Rueckmeldung::Typ::statuswechsel});
    EXPECT_TRUE(s.syncDirty);
}

// Decides eight suggestions in one go, seven accepted and one rejected. Each accepted one has a
// task of its own, or creates one, so that its effect can be told apart in the saved file.
TEST_F(ProjectWorkflowScenario, DecidedSuggestionsOfEveryKindReachTheSavedFile)
{
    using Typ = PLVorschlag::Typ;
    Project p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Neubau Nordwerk");
    p.planungAktiv = true;
    const ProjektAufgabe status = aufgabe(QStringLiteral("Status"));
    const ProjektAufgabe verzug = aufgabe(QStringLiteral("Verzug"), Status::imPool);
    const ProjektAufgabe extern_ = aufgabe(QStringLiteral("Extern"), Status::inBearbeitung);
    const ProjektAufgabe ziel = aufgabe(QStringLiteral("Ziel"));
    const ProjektAufgabe doppelt = aufgabe(QStringLiteral("Doppelt"));
    const ProjektAufgabe fertig = aufgabe(QStringLiteral("Fertig"), Status::inBearbeitung);
    const ProjektAufgabe thema = aufgabe(QStringLiteral("Thema"));
    const ProjektAufgabe abgelehnt = aufgabe(QStringLiteral("Abgelehnt"));
    p.aufgaben = {status, verzug, extern_, ziel, doppelt, fertig, thema, abgelehnt};

    PLVorschlag v1 = vorschlag(Typ::statusaenderung, status.id, QStringLiteral("läuft"));
    v1.zielStatus = Status::inBearbeitung;
    PLVorschlag v2 = vorschlag(Typ::verzoegerung, verzug.id, QStringLiteral("später"));
    v2.restaufwandPT = 4.0;
    // Names no task, since accepting it creates one: neuerTitel becomes the title and the
    // description goes into the notes.
    PLVorschlag v3 = vorschlag(Typ::neuerTask, std::nullopt, QStringLiteral("Angebot prüfen und freigeben"));
    v3.neuerTitel = QStringLiteral("Angebot prüfen");
    PLVorschlag v4 = vorschlag(Typ::externRueckmeldung, extern_.id, QStringLiteral("erledigt laut Partner"));
    v4.zielStatus = Status::zurAbnahme;
    PLVorschlag v5 = vorschlag(Typ::duplikat, ziel.id, QStringLiteral("gleiche Arbeit"));
    // The suggestion sits on Ziel and points to Doppelt. Merging keeps the task it sits on, so
    // Doppelt disappears and Ziel stays.
    v5.duplikatVonId = doppelt.id;
    // Carries no target status; accepting it still sends the task to zurAbnahme and creates the
    // review task.
    const PLVorschlag v6 = vorschlag(Typ::vermutlichErledigt, fertig.id, QStringLiteral("im Meeting erwähnt"));
    const PLVorschlag v7 = vorschlag(Typ::thema, thema.id, QStringLiteral("Frage zur Statik"));
    PLVorschlag v8 = vorschlag(Typ::duplikat, abgelehnt.id, QStringLiteral("nicht dasselbe"));
    v8.duplikatVonId = thema.id;
    p.vorschlaege = {v1, v2, v3, v4, v5, v6, v7, v8};
    speichern(p);

    ProjectStore store;
    Project geaendert = *store.project(QStringLiteral("p1"));
    // The local suggestions serve only for their ids, which survive the trip through the file. The
    // merge action is passed for all seven, though only v5 is a duplicate.
    for (const PLVorschlag& v : {v1, v2, v3, v4, v5, v6, v7})
        geaendert.vorschlagUebernehmen(v.id, false, Project::DuplikatAktion::zusammenfuehren);
    geaendert.vorschlagAblehnen(v8.id);
    store.update(geaendert);
    store.flush();

    const Project s = gespeichert();
    EXPECT_EQ(mitTitel(s, QStringLiteral("Status"))->status, Status::inBearbeitung);
    // No target status was given: accepting the delay itself takes the task out of the pool and
    // into work.
    EXPECT_EQ(mitTitel(s, QStringLiteral("Verzug"))->status, Status::inBearbeitung);
    EXPECT_EQ(mitTitel(s, QStringLiteral("Verzug"))->restaufwandPT, 4.0);
    // The order counts: first the delay that was reported, then the status change that followed
    // from it.
    EXPECT_EQ(verlaufVon(s, verzug.id), (std::vector{Rueckmeldung::Typ::verzoegerung, Rueckmeldung::Typ::statuswechsel}));
    const ProjektAufgabe* neu = mitTitel(s, QStringLiteral("Angebot prüfen"));
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->notizen, "Angebot prüfen und freigeben");
    EXPECT_GT(neu->nummer, 0);
    EXPECT_EQ(mitTitel(s, QStringLiteral("Extern"))->status, Status::zurAbnahme);
    EXPECT_EQ(verlaufVon(s, extern_.id), (std::vector{Rueckmeldung::Typ::erledigt, Rueckmeldung::Typ::statuswechsel}));
    EXPECT_EQ(mitTitel(s, QStringLiteral("Doppelt")), nullptr);
    EXPECT_NE(mitTitel(s, QStringLiteral("Ziel")), nullptr);
    EXPECT_EQ(mitTitel(s, QStringLiteral("Fertig"))->status, Status::zurAbnahme);
    EXPECT_NE(mitTitel(s, QStringLiteral("Prüfen & abnehmen: Fertig")), nullptr);
    // A topic is only noted in the history; the task keeps its status.
    EXPECT_EQ(mitTitel(s, QStringLiteral("Thema"))->status, Status::geplant);
    EXPECT_EQ(verlaufVon(s, thema.id), std::vector{Rueckmeldung::Typ::thema});
    // Rejecting v8 stores the key of its pair. The list holds nothing else, so accepting the
    // duplicate v5 leaves no key behind.
    EXPECT_EQ(s.keinDuplikatPaare, std::vector{Project::duplikatPaarKey(abgelehnt.id, thema.id)});

    ASSERT_EQ(s.vorschlaege.size(), 8u);
    // Decided suggestions stay in the list in their old order, so index 7 is v8, the rejected one.
    for (std::size_t i = 0; i < s.vorschlaege.size(); ++i) {
        const PLVorschlag& v = s.vorschlaege[i];
        EXPECT_EQ(v.zustand, i == 7 ? PLVorschlag::Zustand::abgelehnt : PLVorschlag::Zustand::uebernommen) << i;
        EXPECT_TRUE(v.entschiedenAm.has_value()) << i;
    }
}

TEST_F(ProjectWorkflowScenario, MergedTasksKeepEveryBookedHourInTheSavedFile)
{
    Project p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Neubau Nordwerk");
    ProjektAufgabe quelle = aufgabe(QStringLiteral("Angebot schreiben"));
    quelle.taetigkeiten = {buchung(2.5), buchung(1.0)};
    ProjektDokument dokument;
    dokument.id = QUuid::createUuid();
    dokument.name = QStringLiteral("angebot.docx");
    quelle.dokumente = {dokument};
    ProjektAufgabe ziel = aufgabe(QStringLiteral("Angebot erstellen"));
    ziel.taetigkeiten = {buchung(4.0)};
    p.aufgaben = {ziel, quelle};
    speichern(p);

    ProjectStore store;
    Project geaendert = *store.project(QStringLiteral("p1"));
    // Source first, target second. The source stands behind the target in the list, and one task
    // remains.
    geaendert.aufgabenZusammenfuehren(quelle.id, ziel.id);
    store.update(geaendert);
    store.flush();

    const Project s = gespeichert();
    ASSERT_EQ(s.aufgaben.size(), 1u);
    double stunden = 0;
    for (const Taetigkeit& t : s.aufgaben[0].taetigkeiten)
        stunden += t.stunden;
    // 4.0 + 2.5 + 1.0 = 7.5. Halves are exact in binary, so comparing doubles for equality holds
    // here in whatever order they are added.
    EXPECT_EQ(stunden, 7.5);
    EXPECT_EQ(s.aufgaben[0].taetigkeiten.size(), 3u);
    // Only the source had a document, so finding one shows that it moved along with the hours.
    ASSERT_EQ(s.aufgaben[0].dokumente.size(), 1u);
    EXPECT_EQ(s.aufgaben[0].dokumente[0].name, "angebot.docx");
}

} // namespace
} // namespace kx
