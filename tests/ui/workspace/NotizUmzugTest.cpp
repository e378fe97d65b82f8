#include "../../sync/SyncArbeitsplatz.h"

#include "support/OhneKIUmgebung.h"
#include "ui/workspace/NotizLauf.h"

#include <algorithm>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Anna's note released into "Halle Süd" on workstation A. On her second
// workstation its draft came to name "Neubau Nord" and carries a text of its
// own, but the note never left "Halle Süd" on the server: the next sync
// brings A that draft beside the note still released.
class NotizUmzugTest : public SyncLaufTest {
protected:
    void SetUp() override
    {
        SyncLaufTest::SetUp();
        ohneKIUmgebung();
        halle = a->neuesProjekt(u"Halle Süd"_s);
        neubau = a->neuesProjekt(u"Neubau Nord"_s);
        notiz.id = QUuid::createUuid();
        notiz.projektId = halle.id;
        notiz.zustand = Notiz::Zustand::offen;
        notiz.erstelltAm = Date::now();
        notiz.fassungen.push_back(NotizFassung::neu(1, u"Gerüst später"_s, std::nullopt));
        ASSERT_TRUE(a->projekte->aendern(halle.id, [&](Project& p) {
            p.notizen.push_back(notiz);
            EXPECT_TRUE(notizNeueFassung(p, notiz.id, u"Gerüst Freitag"_s, std::nullopt));
            EXPECT_TRUE(p.notizVorschlagAnlegen(p.notizen.back(), {.titel = u"Gerüst bestellen"_s}));
        }));
        a->sync();

        zweiter = std::make_unique<Arbeitsplatz>(env().root() + u"/a2"_s);
        zweiter->anmelden(*server, u"anna"_s);
        zweiter->sync();
        ASSERT_EQ(anzahl(*zweiter), 1);
        entwurf = notiz;
        entwurf.zustand = Notiz::Zustand::entwurf;
        entwurf.projektId = neubau.id;
        entwurf.titel = u"Umgeplant"_s;
        entwurf.fassungen = {NotizFassung::neu(1, u"Gerüst Montag"_s, std::nullopt)};
        zweiter->entwuerfe->anlegen(entwurf);
        zweiter->sync();

        // A's notes run is there from its start; the sync comes later.
        lauf = std::make_unique<NotizLauf>(*a->projekte, *a->personen, *a->entwuerfe, [](const QUrl&, const FehlerZeile::Melder&) {});
        a->sync();
        ASSERT_EQ(a->entwuerfe->entwuerfe(), std::vector{entwurf});
        ASSERT_EQ(anzahl(*a), 1);
    }

    void TearDown() override
    {
        lauf.reset();
        zweiter.reset();
        SyncLaufTest::TearDown();
    }

    // Notes of the id across all projects of a workstation.
    long anzahl(const Arbeitsplatz& platz) const
    {
        long n = 0;
        for (const Project& p : platz.projekte->projects())
            n += std::ranges::count(p.notizen, notiz.id, &Notiz::id);
        return n;
    }
    const Notiz* in(const Arbeitsplatz& platz, const QString& projektId) const
    {
        const Project* p = platz.projekte->project(projektId);
        const auto it = p ? std::ranges::find(p->notizen, notiz.id, &Notiz::id) : std::vector<Notiz>::const_iterator();
        return p && it != p->notizen.end() ? &*it : nullptr;
    }
    static QStringList texte(const Notiz& n)
    {
        QStringList out;
        for (const NotizFassung& f : n.fassungen)
            out.append(f.text);
        return out;
    }

    Project halle;
    Project neubau;
    Notiz notiz;
    Notiz entwurf;
    std::unique_ptr<Arbeitsplatz> zweiter;
    std::unique_ptr<NotizLauf> lauf;
};

// Releasing that draft moves the note: one note of the id in "Neubau Nord"
// with every version and the draft's content, none left in "Halle Süd" (its
// open suggestion withdrawn there), on disk in one write, and so on the
// second workstation after the syncs. (The notes screen hides a draft whose
// id a project holds; the release itself must not rely on that.)
TEST_F(NotizUmzugTest, ReleasingADraftWhoseNoteAnotherProjectStillHoldsLeavesOneNote)
{
    const auto freigabe = lauf->insProjekt(entwurf);
    ASSERT_TRUE(freigabe);
    EXPECT_EQ(freigabe->herausgenommenAus, u"Halle Süd"_s);
    ASSERT_TRUE(warteBis([&] { return a->entwuerfe->entwuerfe().empty(); }));

    EXPECT_EQ(anzahl(*a), 1);
    const Notiz* n = in(*a, neubau.id);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->titel, u"Umgeplant"_s);
    EXPECT_EQ(n->projektId, neubau.id);
    EXPECT_EQ(n->zustand, Notiz::Zustand::offen);
    EXPECT_EQ(texte(*n), (QStringList{u"Gerüst später"_s, u"Gerüst Freitag"_s, u"Gerüst Montag"_s}));
    ASSERT_EQ(a->projekt(halle.id).vorschlaege.size(), 1u);
    EXPECT_EQ(a->projekt(halle.id).vorschlaege.front().zustand, PLVorschlag::Zustand::quelleZurueckgezogen);

    a->projekte->flush();
    a->entwuerfe->flush();
    {
        Arbeitsplatz neuGelesen(env().root() + u"/a"_s);
        ASSERT_TRUE(warteBis([&] { return !neuGelesen.projekte->laedt(); }));
        EXPECT_EQ(anzahl(neuGelesen), 1);
        EXPECT_TRUE(in(neuGelesen, neubau.id));
    }

    a->sync();
    zweiter->sync();
    EXPECT_EQ(anzahl(*zweiter), 1);
    EXPECT_TRUE(in(*zweiter, neubau.id));
    EXPECT_TRUE(zweiter->entwuerfe->entwuerfe().empty());
}

// Withdrawing the note still released keeps the draft the sync brought:
// its text and title stay, under a new id, beside the withdrawn note's draft.
TEST_F(NotizUmzugTest, AWithdrawalKeepsADraftOfItsIdThatTheSyncBroughtWithWorkOfItsOwn)
{
    lauf->inEntwuerfe(halle.id, *in(*a, halle.id));
    ASSERT_TRUE(warteBis([&] { return anzahl(*a) == 0; }));

    const auto& e = a->entwuerfe->entwuerfe();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].id, notiz.id);
    EXPECT_EQ(texte(e[0]), (QStringList{u"Gerüst später"_s, u"Gerüst Freitag"_s}));
    EXPECT_NE(e[1].id, notiz.id);
    EXPECT_EQ(e[1].titel, u"Umgeplant"_s);
    EXPECT_EQ(e[1].projektId, neubau.id);
    EXPECT_EQ(texte(e[1]), QStringList{u"Gerüst Montag"_s});

    // A leftover copy of the note is no work of its own: it goes.
    Notiz kopie = e[0];
    kopie.zustand = Notiz::Zustand::offen;
    ASSERT_TRUE(a->projekte->aendern(halle.id, [&](Project& p) { p.notizen.push_back(kopie); }));
    lauf->inEntwuerfe(halle.id, kopie);
    ASSERT_TRUE(warteBis([&] { return anzahl(*a) == 0; }));
    EXPECT_EQ(a->entwuerfe->entwuerfe().size(), 2u);
    EXPECT_EQ(std::ranges::count(a->entwuerfe->entwuerfe(), notiz.id, &Notiz::id), 1);
}

// The withdrawal waits while the drafts file cannot be written; a sync
// meanwhile meets a drafts conflict and takes the server's drafts, which
// hold the other draft of the id (set aside here under a new one) but not
// the withdrawn note, which went to the backup. The withdrawal's late second half must not take the note
// out of its project: it would be in neither.
TEST_F(NotizUmzugTest, AWithdrawalWhoseDraftASyncConflictReplacedLeavesTheNoteInItsProject)
{
    const QString datei = a->datenOrdner() + u"/benutzer.json"_s;
    a->entwuerfe->flush();
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_TRUE(QDir().mkpath(datei + u"/drin"_s));
    lauf->inEntwuerfe(halle.id, *in(*a, halle.id));
    a->entwuerfe->flush();
    ASSERT_TRUE(a->entwuerfe->speicherFehler());

    Notiz vonB = entwurf;
    vonB.id = QUuid::createUuid();
    vonB.titel = u"Von B"_s;
    zweiter->entwuerfe->anlegen(vonB);
    zweiter->sync();
    a->sync();
    ASSERT_TRUE(a->engine->status().contains(u"Entwürfe: Stand vom Server übernommen"_s)) << a->engine->status().toStdString();

    ASSERT_TRUE(QDir(datei).removeRecursively());
    a->entwuerfe->anlegen(vonB);
    a->entwuerfe->flush(); // the writes' ends, and what waits on them, are told in here
    ASSERT_FALSE(a->entwuerfe->speicherFehler());
    EXPECT_EQ(anzahl(*a), 1);
    const Notiz* n = in(*a, halle.id);
    ASSERT_TRUE(n);
    EXPECT_EQ(texte(*n), (QStringList{u"Gerüst später"_s, u"Gerüst Freitag"_s}));
}

} // namespace
} // namespace kx::test
