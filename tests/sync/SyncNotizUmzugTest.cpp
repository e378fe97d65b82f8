#include "SyncArbeitsplatz.h"

#include "sync/SyncDokumente.h"

#include <algorithm>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Anna moves a note from "Halle Süd" to "Neubau Nord" on her workstation
// (A) while Bert, a member of both projects, changes "Halle Süd" on his (B)
// and sends it first: Anna's next run meets a conflict on the project the
// note left, whose server state still holds it.
class SyncNotizUmzugTest : public SyncLaufTest {
protected:
    // Two shared projects, the note released in the first, on both workstations.
    struct Fall {
        QString halle;
        QString neubau;
        Notiz notiz;
    };
    Fall anlegen()
    {
        Fall f{a->neuesProjekt(u"Halle Süd"_s).id, a->neuesProjekt(u"Neubau Nord"_s).id, {}};
        f.notiz.id = QUuid::createUuid();
        f.notiz.projektId = f.halle;
        f.notiz.zustand = Notiz::Zustand::offen;
        f.notiz.erstelltAm = Date::now();
        f.notiz.fassungen.push_back(NotizFassung::neu(1, u"Gerüst später"_s, std::nullopt));
        EXPECT_TRUE(a->projekte->aendern(f.halle, [&](Project& p) {
            p.notizen.push_back(f.notiz);
            EXPECT_TRUE(p.notizVorschlagAnlegen(p.notizen.back(), {.titel = u"Gerüst bestellen"_s}));
        }));
        a->sync();
        teilen(f.halle);
        teilen(f.neubau);
        b->sync();
        EXPECT_EQ(anzahl(*b, f.notiz.id), 1);
        return f;
    }

    // Releasing a draft of the note into `nach` while `von` holds it, as the
    // notes screen does; the draft's own title is no change of the other side's.
    static void umziehen(Arbeitsplatz& platz, const QString& von, const QString& nach, const Notiz& notiz, const QString& text)
    {
        Notiz entwurf = notiz;
        entwurf.zustand = Notiz::Zustand::entwurf;
        entwurf.projektId = nach;
        entwurf.titel = u"Umgeplant"_s;
        entwurf.fassungen = {NotizFassung::neu(1, text, std::nullopt)};
        ASSERT_TRUE(platz.projekte->aendernBeide(von, nach, [&](Project& v, Project& n) { return notizUmziehen(v, n, entwurf); }));
    }

    static long anzahl(const Arbeitsplatz& platz, const QUuid& id)
    {
        long n = 0;
        for (const Project& p : platz.projekte->projects())
            n += std::ranges::count(p.notizen, id, &Notiz::id);
        return n;
    }
    static const Notiz* in(const Arbeitsplatz& platz, const QString& projektId, const QUuid& id)
    {
        const Project* p = platz.projekte->project(projektId);
        if (!p)
            return nullptr;
        const auto it = std::ranges::find(p->notizen, id, &Notiz::id);
        return it != p->notizen.end() ? &*it : nullptr;
    }
    static QStringList texte(const Notiz& n)
    {
        QStringList out;
        for (const NotizFassung& f : n.fassungen)
            out.append(f.text);
        return out;
    }
    // The notes of the project other than the one moved: conflict copies, here.
    static std::vector<Notiz> andere(const Project& p, const QUuid& id)
    {
        std::vector<Notiz> out;
        std::ranges::copy_if(p.notizen, std::back_inserter(out), [&](const Notiz& n) { return n.id != id; });
        return out;
    }
    Project aufDemServer(const QString& id) const { return SyncDokumente::projektAus(server->projektJson(id).toUtf8()); }

    // After the conflict, one more run of each: the server's old project
    // loses the note, and a workstation that pulls has it once, where it went.
    void folgeSyncs(const Fall& f, const QString& ziel)
    {
        a->sync();
        b->sync();
        for (const QString& id : {f.halle, f.neubau}) {
            const Project s = aufDemServer(id);
            EXPECT_EQ(std::ranges::count(s.notizen, f.notiz.id, &Notiz::id), id == ziel ? 1 : 0) << qPrintable(id);
            EXPECT_TRUE(s.notizenWeg.empty() && s.notizenHer.empty()) << qPrintable(id);
            EXPECT_TRUE(a->projekt(id).notizenWeg.empty() && a->projekt(id).notizenHer.empty()) << qPrintable(id);
            EXPECT_FALSE(a->projekt(id).syncDirty) << qPrintable(id);
        }
        EXPECT_EQ(anzahl(*b, f.notiz.id), 1);
        EXPECT_TRUE(in(*b, ziel, f.notiz.id));
    }
};

// What Bert did to the note's old project decides whether a conflict copy
// stays there: only what he typed into the note that Anna's move did not take.
TEST_F(SyncNotizUmzugTest, AConflictOfTheProjectANoteLeftKeepsTheMoveAndWhatTheOtherSideTyped)
{
    struct Zeile {
        const char* was;
        std::function<void(Project&, const QUuid&)> bert;
        QStringList kopie; // the conflict copy's texts; none expected when empty
    };
    const Zeile zeilen[] = {
        {"Projekt umbenannt", [](Project& p, const QUuid&) { p.name = u"Halle Süd (Bert)"_s; }, {}},
        {"Notiz ergänzt",
         [](Project& p, const QUuid& id) { ASSERT_TRUE(notizNeueFassung(p, id, u"Gerüst Samstag, Kran ab 7"_s, std::nullopt)); },
         {u"Gerüst später"_s, u"Gerüst Samstag, Kran ab 7"_s}},
        {"Notiz umbenannt", [](Project& p, const QUuid&) { p.notizen.front().titel = u"Gerüst (Bert)"_s; }, {u"Gerüst später"_s}},
        {"Notiz herausgenommen", [](Project& p, const QUuid& id) { notizHerausnehmen(p, id); }, {}},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.was);
        const Fall f = anlegen();
        umziehen(*a, f.halle, f.neubau, f.notiz, u"Gerüst Montag"_s);
        ASSERT_TRUE(b->projekte->aendern(f.halle, [&](Project& p) { z.bert(p, f.notiz.id); }));
        b->sync();
        const std::size_t konflikteVorher = a->engine->konflikte().size();
        const qint64 gezaehltVorher = a->projekte->changeCounter();
        a->sync();

        // The conflict was met and the local state backed up as always.
        EXPECT_EQ(a->engine->konflikte().size(), konflikteVorher + 1);
        EXPECT_TRUE(a->engine->status().contains(u"Konflikt"_s));
        EXPECT_EQ(anzahl(*a, f.notiz.id), 1);
        const Notiz* n = in(*a, f.neubau, f.notiz.id);
        ASSERT_TRUE(n);
        EXPECT_EQ(texte(*n), (QStringList{u"Gerüst später"_s, u"Gerüst Montag"_s}));
        const Project& halle = a->projekt(f.halle);
        // To be sent again exactly when the server's state still holds the
        // note, and counted then: the count is what starts the next run.
        const bool zuSenden = std::ranges::count(aufDemServer(f.halle).notizen, f.notiz.id, &Notiz::id) == 1;
        EXPECT_EQ(halle.syncDirty, zuSenden);
        EXPECT_EQ(a->projekte->changeCounter() > gezaehltVorher, zuSenden);
        // Bert's suggestion quoting the note is withdrawn in his state too.
        EXPECT_TRUE(std::ranges::none_of(halle.vorschlaege, [](const PLVorschlag& v) { return v.zustand == PLVorschlag::Zustand::offen; }));
        const std::vector<Notiz> kopien = andere(halle, f.notiz.id);
        if (z.kopie.isEmpty()) {
            EXPECT_TRUE(kopien.empty());
        } else {
            ASSERT_EQ(kopien.size(), 1u);
            EXPECT_TRUE(kopien[0].titel.startsWith(u"Konfliktkopie: "_s)) << qPrintable(kopien[0].titel);
            EXPECT_EQ(texte(kopien[0]), z.kopie);
            EXPECT_TRUE(a->engine->status().contains(kopien[0].titel)) << qPrintable(a->engine->status());
        }

        folgeSyncs(f, f.neubau);
        EXPECT_EQ(andere(b->projekt(f.halle), f.notiz.id).size(), z.kopie.isEmpty() ? 0u : 1u);
    }
}

// Bert changed both projects: the project the note went to comes back from
// the server without it, and takes it along from here.
TEST_F(SyncNotizUmzugTest, WhenBothProjectsConflictTheNoteEndsWhereItWasMoved)
{
    const Fall f = anlegen();
    umziehen(*a, f.halle, f.neubau, f.notiz, u"Gerüst Montag"_s);
    ASSERT_TRUE(b->projekte->aendern(f.halle, [&](Project& p) { p.name = u"Halle Süd (Bert)"_s; }));
    ASSERT_TRUE(b->projekte->aendern(f.neubau, [&](Project& p) { p.name = u"Neubau Nord (Bert)"_s; }));
    b->sync();
    a->sync();

    EXPECT_EQ(a->engine->konflikte().size(), 2u);
    EXPECT_EQ(a->projekt(f.neubau).name, u"Neubau Nord (Bert)"_s);
    EXPECT_EQ(anzahl(*a, f.notiz.id), 1);
    const Notiz* n = in(*a, f.neubau, f.notiz.id);
    ASSERT_TRUE(n);
    EXPECT_EQ(texte(*n), (QStringList{u"Gerüst später"_s, u"Gerüst Montag"_s}));
    folgeSyncs(f, f.neubau);
}

// A move back: before any sync it leaves the note where the server has it;
// after one, the project it went to and left again must not bring it back.
TEST_F(SyncNotizUmzugTest, AMoveBackLeavesTheNoteOnceInTheProjectItCameBackTo)
{
    for (const bool syncDazwischen : {false, true}) {
        SCOPED_TRACE(syncDazwischen ? "Sync dazwischen" : "ohne Sync");
        const Fall f = anlegen();
        umziehen(*a, f.halle, f.neubau, f.notiz, u"Gerüst Montag"_s);
        if (syncDazwischen) {
            a->sync();
            b->sync();
        }
        umziehen(*a, f.neubau, f.halle, f.notiz, u"Gerüst doch später"_s);
        ASSERT_TRUE(b->projekte->aendern(f.halle, [&](Project& p) { p.name = u"Halle Süd (Bert)"_s; }));
        ASSERT_TRUE(b->projekte->aendern(f.neubau, [&](Project& p) { p.name = u"Neubau Nord (Bert)"_s; }));
        b->sync();
        a->sync();

        EXPECT_EQ(anzahl(*a, f.notiz.id), 1);
        EXPECT_TRUE(in(*a, f.halle, f.notiz.id));
        EXPECT_TRUE(andere(a->projekt(f.halle), f.notiz.id).empty());
        EXPECT_TRUE(andere(a->projekt(f.neubau), f.notiz.id).empty());
        folgeSyncs(f, f.halle);
    }
}

// Keeping her own state after the conflict writes "Halle Süd" as Anna had
// it, without the note; the move is then on the server and leaves no mark.
TEST_F(SyncNotizUmzugTest, KeepingTheOwnStateAfterTheConflictEndsTheMoveOnTheServer)
{
    const Fall f = anlegen();
    umziehen(*a, f.halle, f.neubau, f.notiz, u"Gerüst Montag"_s);
    ASSERT_TRUE(b->projekte->aendern(f.halle, [&](Project& p) { p.name = u"Halle Süd (Bert)"_s; }));
    b->sync();
    a->sync();
    ASSERT_EQ(a->engine->konflikte().size(), 1u);
    warte(a->engine->konfliktLokalBehalten(a->engine->konflikte().front(), *a->projekte, a->personen.get()));

    const Project& halle = a->projekt(f.halle);
    EXPECT_EQ(halle.name, u"Halle Süd"_s);
    EXPECT_FALSE(halle.syncDirty);
    EXPECT_TRUE(halle.notizenWeg.empty());
    EXPECT_EQ(std::ranges::count(aufDemServer(f.halle).notizen, f.notiz.id, &Notiz::id), 0);
    folgeSyncs(f, f.neubau);
}

// Anna's move reached the server for "Neubau Nord" only. Her copy there is
// then out of date: Bert may have moved the note back to "Halle Süd", or
// only changed "Neubau Nord". Neither way is the note lost or twice.
TEST_F(SyncNotizUmzugTest, WhenTheProjectHoldingTheNoteHereIsBehindTheServersCopyStaysAsAConflictCopy)
{
    for (const bool zurueck : {true, false}) {
        SCOPED_TRACE(zurueck ? "zurückverschoben" : "nur geändert");
        const Fall f = anlegen();
        umziehen(*a, f.halle, f.neubau, f.notiz, u"Gerüst Montag"_s);
        server->vorgabe({.methode = u"PUT"_s, .pfad = u"projekte/"_s + f.halle, .status = 500, .anzahl = 1});
        a->sync();
        ASSERT_TRUE(a->engine->status().startsWith(u"Fehler: "_s)) << qPrintable(a->engine->status());
        ASSERT_EQ(std::ranges::count(aufDemServer(f.neubau).notizen, f.notiz.id, &Notiz::id), 1);

        b->sync();
        ASSERT_TRUE(in(*b, f.neubau, f.notiz.id));
        const Notiz beiBert = *in(*b, f.neubau, f.notiz.id);
        if (zurueck) {
            umziehen(*b, f.neubau, f.halle, beiBert, beiBert.aktuelleFassung().text);
        } else {
            ASSERT_TRUE(b->projekte->aendern(f.halle, [&](Project& p) { p.name = u"Halle Süd (Bert)"_s; }));
            ASSERT_TRUE(b->projekte->aendern(f.neubau, [&](Project& p) { p.name = u"Neubau Nord (Bert)"_s; }));
        }
        b->sync();
        a->sync();
        a->sync();
        b->sync();

        for (const Arbeitsplatz* platz : {a.get(), b.get()}) {
            EXPECT_EQ(anzahl(*platz, f.notiz.id), zurueck ? 0 : 1);
            const std::vector<Notiz> kopien = andere(platz->projekt(f.halle), f.notiz.id);
            ASSERT_EQ(kopien.size(), 1u);
            // Bert's note as he moved it back, or the server's copy left before the move.
            EXPECT_EQ(kopien[0].titel, zurueck ? u"Konfliktkopie: Umgeplant"_s : u"Konfliktkopie: Gerüst später"_s);
            EXPECT_EQ(texte(kopien[0]), zurueck ? texte(beiBert) : QStringList{u"Gerüst später"_s});
        }
        EXPECT_EQ(anzahl(*a, f.notiz.id) == 1, bool(in(*a, f.neubau, f.notiz.id)));
    }
}

// The move and the conflict's outcome are each on disk with what they wait
// for: a start after either, without the rest of the run, ends the same.
TEST_F(SyncNotizUmzugTest, AStartAfterTheMoveOrAfterTheConflictEndsWithOneNote)
{
    const Fall f = anlegen();
    const auto neuStarten = [&] {
        a->projekte->flush();
        a.reset();
        a = std::make_unique<Arbeitsplatz>(env().root() + u"/a"_s);
        ASSERT_TRUE(warteBis([&] { return !a->projekte->laedt(); }));
    };
    umziehen(*a, f.halle, f.neubau, f.notiz, u"Gerüst Montag"_s);
    neuStarten();
    ASSERT_TRUE(b->projekte->aendern(f.halle, [&](Project& p) {
        ASSERT_TRUE(notizNeueFassung(p, f.notiz.id, u"Gerüst Samstag"_s, std::nullopt));
    }));
    b->sync();
    a->sync();
    EXPECT_EQ(anzahl(*a, f.notiz.id), 1);
    ASSERT_TRUE(in(*a, f.neubau, f.notiz.id));
    ASSERT_EQ(andere(a->projekt(f.halle), f.notiz.id).size(), 1u);

    neuStarten();
    EXPECT_EQ(anzahl(*a, f.notiz.id), 1);
    folgeSyncs(f, f.neubau);
    EXPECT_EQ(texte(andere(b->projekt(f.halle), f.notiz.id).at(0)), (QStringList{u"Gerüst später"_s, u"Gerüst Samstag"_s}));
}

} // namespace
} // namespace kx::test
