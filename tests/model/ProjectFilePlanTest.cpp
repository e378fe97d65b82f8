/*
 * Exercises the filing plan of a Project: creating, moving and deleting folders, filing documents,
 * and looking up the target folder for a document kind. The tests build a Project in memory, call
 * one operation, then read the result back through small lookup helpers. Two values are checked
 * side by side: sortierung, the stored order number, which may have gaps, and the sign from
 * Aktenbaum, which is worked out from the folder's rank among its siblings. Where an operation
 * must do nothing, the whole Project is compared with a copy taken before.
 */
#include "model/Aktenbaum.h"
#include "model/Project.h"

#include "RecordTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// The id must belong to a folder of the plan, because the search result is dereferenced directly.
// The reference points into p.aktenplan, so it must not be kept across a call that adds or removes
// folders.
const Aktenordner& ordner(const Project& p, const QUuid& id)
{
    return *std::find_if(p.aktenplan.begin(), p.aktenplan.end(), [&](const Aktenordner& o) { return o.id == id; });
}

// Compares names exactly and returns the first match in stored order, or nullopt if there is none.
std::optional<QUuid> ordnerNamens(const Project& p, const QString& name)
{
    for (const auto& o : p.aktenplan)
        if (o.name == name)
            return o.id;
    return std::nullopt;
}

// Builds a fresh tree from the current plan on each call, so the sign reflects moves and deletions
// made just before.
QString zeichen(const Project& p, const QUuid& id)
{
    return Aktenbaum(p.aktenplan).zeichen(id);
}

TEST(OrdnerAnlegen, EachNewFolderGoesAfterItsSiblings)
{
    Project p;
    const QUuid erster = p.ordnerAnlegen(QStringLiteral("Erster"), std::nullopt, std::nullopt);
    const QUuid zweiter = p.ordnerAnlegen(QStringLiteral("Zweiter"), std::nullopt, std::nullopt);
    const QUuid kind = p.ordnerAnlegen(QStringLiteral(" "), zweiter, std::nullopt);
    const QUuid enkel = p.ordnerAnlegen(QString(), kind, std::nullopt);
    // Order numbers start at 0 and count separately under each parent, so kind gets 0 again
    // although two folders exist above it.
    EXPECT_EQ(ordner(p, erster).sortierung, 0);
    EXPECT_EQ(ordner(p, zweiter).sortierung, 1);
    EXPECT_EQ(ordner(p, kind).sortierung, 0);
    EXPECT_EQ(zeichen(p, erster), "0");
    EXPECT_EQ(zeichen(p, zweiter), "1");
    // The sign of the parent comes first: "1" for zweiter plus "0" for its first child gives "10".
    // The third level is set off with a dot, giving "10.0".
    EXPECT_EQ(zeichen(p, kind), "10");
    EXPECT_EQ(zeichen(p, enkel), "10.0");
    // Names are taken as given, even blank or empty ones.
    EXPECT_EQ(ordner(p, kind).name, " ");
    EXPECT_EQ(ordner(p, kind).elternId, zweiter);
    // The folder's own sign stays empty; the "10" above is computed and not stored here.
    EXPECT_EQ(ordner(p, kind).eigenesZeichen, "");
    ASSERT_EQ(p.aktenplan.size(), 4u);
    EXPECT_EQ(p.aktenplan.back().id, enkel);
}

TEST(OrdnerAnlegen, ANewFilingTargetTakesTheKindAwayFromTheOldOne)
{
    Project p;
    p.startplanAnlegen();
    const auto protokolle = ordnerNamens(p, QStringLiteral("Protokolle"));
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(protokolle);
    EXPECT_EQ(p.ablageZiel(DokumentArt::protokoll), protokolle);
    const QUuid neu = p.ordnerAnlegen(QStringLiteral("Zweitablage"), std::nullopt, DokumentArt::protokoll);
    // A kind has one target at a time here: giving it to the new folder clears it on the old one,
    // while the target for anhang stays as it was.
    EXPECT_FALSE(ordner(p, *protokolle).zielFuer.has_value());
    EXPECT_EQ(p.ablageZiel(DokumentArt::protokoll), neu);
    EXPECT_EQ(p.ablageZiel(DokumentArt::anhang), ordnerNamens(p, QStringLiteral("Quellen und Anhänge")));
}

TEST(OrdnerVerschieben, NeverUnderItselfOrItsDescendants)
{
    Project p;
    const QUuid a = p.ordnerAnlegen(QStringLiteral("A"), std::nullopt, std::nullopt);
    const QUuid b = p.ordnerAnlegen(QStringLiteral("B"), std::nullopt, std::nullopt);
    const QUuid kind = p.ordnerAnlegen(QStringLiteral("Kind"), a, std::nullopt);
    const QUuid enkel = p.ordnerAnlegen(QStringLiteral("Enkel"), kind, std::nullopt);
    const Project vorher = p;
    // Refused moves return false: onto itself, under a descendant two levels down, and with an id
    // the plan does not hold. The first two would cut the folder off from the top level in a
    // cycle.
    EXPECT_FALSE(p.ordnerVerschieben(a, a));
    EXPECT_FALSE(p.ordnerVerschieben(a, enkel));
    EXPECT_FALSE(p.ordnerVerschieben(QUuid::createUuid(), b));
    EXPECT_EQ(p, vorher);

    EXPECT_TRUE(p.ordnerVerschieben(kind, b));
    EXPECT_EQ(ordner(p, kind).elternId, b);
    // Only the moved folder changes its parent. The grandchild follows through its unchanged link,
    // so its sign goes from "00.0" under a to "10.0" under b.
    EXPECT_EQ(ordner(p, enkel).elternId, kind);
    EXPECT_EQ(zeichen(p, enkel), "10.0");

    // Back to the top level, after the other top-level folders.
    EXPECT_TRUE(p.ordnerVerschieben(kind, std::nullopt));
    // The top level holds a with 0 and b with 1, so the folder that joins them gets 2.
    EXPECT_EQ(ordner(p, kind).sortierung, 2);
    EXPECT_EQ(zeichen(p, kind), "2");
    // Moving to the parent it already has puts it at the end of its siblings.
    EXPECT_TRUE(p.ordnerVerschieben(a, std::nullopt));
    // The siblings are now b with 1 and kind with 2, so a gets 3. Its old place 0 stays free, and
    // the sign counts ranks: b is "0", kind is "1" and a is "2".
    EXPECT_EQ(ordner(p, a).sortierung, 3);
    EXPECT_EQ(zeichen(p, a), "2");
}

TEST(OrdnerLoeschen, RemovesTheSubtreeAndLeavesItsDocumentsUnsorted)
{
    Project p;
    p.startplanAnlegen();
    const QUuid steuerung = *ordnerNamens(p, QStringLiteral("Projektsteuerung"));
    const QUuid protokolle = *ordnerNamens(p, QStringLiteral("Protokolle"));
    const QUuid unterlagen = *ordnerNamens(p, QStringLiteral("Unterlagen"));
    ProjektDokument minutes;
    minutes.id = QUuid::createUuid();
    ProjektDokument anhang;
    anhang.id = QUuid::createUuid();
    p.dokumente = {minutes, anhang};
    p.dokumentEinsortieren(minutes.id, protokolle);
    p.dokumentEinsortieren(anhang.id, *ordnerNamens(p, QStringLiteral("Quellen und Anhänge")));

    p.ordnerLoeschen(steuerung);
    // The start plan has six folders. Deleting Projektsteuerung takes its three children along,
    // which leaves Unterlagen and its one child.
    ASSERT_EQ(p.aktenplan.size(), 2u);
    EXPECT_EQ(p.dokumente.size(), 2u);
    // The documents themselves survive. Only the one filed inside the deleted subtree loses its
    // folder.
    EXPECT_FALSE(p.dokumente[0].ordnerId.has_value());
    EXPECT_TRUE(p.dokumente[1].ordnerId.has_value());
    // The targets of these three kinds were the deleted children, and no other folder steps in for
    // them.
    for (const DokumentArt art : {DokumentArt::protokoll, DokumentArt::statusbericht, DokumentArt::aktionsplan})
        EXPECT_FALSE(p.ablageZiel(art).has_value());
    EXPECT_TRUE(p.ablageZiel(DokumentArt::anhang).has_value());
    // The remaining folder keeps its stored 1 but is now first in rank, hence the sign "0".
    EXPECT_EQ(ordner(p, unterlagen).sortierung, 1);
    EXPECT_EQ(zeichen(p, unterlagen), "0");
}

TEST(OrdnerLoeschen, GapsStayAndAnUnknownIdStillUnsortsItsDocuments)
{
    Project p;
    p.ordnerAnlegen(QStringLiteral("A"), std::nullopt, std::nullopt);
    const QUuid mitte = p.ordnerAnlegen(QStringLiteral("B"), std::nullopt, std::nullopt);
    p.ordnerAnlegen(QStringLiteral("C"), std::nullopt, std::nullopt);
    p.ordnerLoeschen(mitte);
    ASSERT_EQ(p.aktenplan.size(), 2u);
    EXPECT_EQ(p.aktenplan[0].sortierung, 0);
    EXPECT_EQ(p.aktenplan[1].sortierung, 2);
    // The next number is the highest one plus one, not the count: with 0 and 2 left, D gets 3. The
    // inner call runs before the lookup starts, so the lookup already sees the new folder.
    EXPECT_EQ(ordner(p, p.ordnerAnlegen(QStringLiteral("D"), std::nullopt, std::nullopt)).sortierung, 3);

    // No folder has this id. Deleting it must still clear the document's link and leave the three
    // folders A, C and D alone.
    const QUuid weg = QUuid::createUuid();
    ProjektDokument verirrt;
    verirrt.ordnerId = weg;
    p.dokumente = {verirrt};
    p.ordnerLoeschen(weg);
    EXPECT_EQ(p.aktenplan.size(), 3u);
    EXPECT_FALSE(p.dokumente[0].ordnerId.has_value());
}

TEST(DokumentEinsortieren, OnlyIntoFoldersOfThePlan)
{
    Project p;
    const QUuid a = p.ordnerAnlegen(QStringLiteral("A"), std::nullopt, std::nullopt);
    ProjektDokument d;
    d.id = QUuid::createUuid();
    p.dokumente = {d};
    p.dokumentEinsortieren(d.id, a);
    EXPECT_EQ(p.dokumente[0].ordnerId, a);
    // An unknown folder leaves the document where it was; it does not become unsorted.
    p.dokumentEinsortieren(d.id, QUuid::createUuid());
    EXPECT_EQ(p.dokumente[0].ordnerId, a);
    const Project vorher = p;
    p.dokumentEinsortieren(QUuid::createUuid(), std::nullopt);
    EXPECT_EQ(p, vorher);
    // Passing nullopt as the folder is the way to take a document out of the plan.
    p.dokumentEinsortieren(d.id, std::nullopt);
    EXPECT_FALSE(p.dokumente[0].ordnerId.has_value());
}

TEST(StartplanAnlegen, SixFoldersWithOneTargetPerKindOnlyIntoAnEmptyPlan)
{
    Project p;
    p.startplanAnlegen();
    // The second call finds a plan that is not empty and adds nothing; otherwise twelve lines
    // would come out below.
    p.startplanAnlegen();
    QStringList zeilen;
    // Each line holds sign, name and target kind in stored order, so one comparison also shows
    // that children directly follow their parent.
    for (const auto& o : p.aktenplan)
        zeilen << zeichen(p, o.id) + u' ' + o.name + u' '
                      + (o.zielFuer ? enumQString(*o.zielFuer) : QStringLiteral("-"));
    EXPECT_EQ(zeilen, (QStringList{"0 Projektsteuerung -", "00 Protokolle protokoll", "01 Statusberichte statusbericht",
                                   QStringLiteral("02 Aktionspläne aktionsplan"), "1 Unterlagen -",
                                   QStringLiteral("10 Quellen und Anhänge anhang")}));

    Project einer;
    // A single folder of any name is enough to keep the start plan out.
    einer.ordnerAnlegen(QStringLiteral("Eigen"), std::nullopt, std::nullopt);
    einer.startplanAnlegen();
    EXPECT_EQ(einer.aktenplan.size(), 1u);
}

TEST(AblageZiel, TheEarlierOfTwoTargetsReadFromAFileWins)
{
    // The second folder has both the lower sortierung and the lower id, so only its place in the
    // list can explain why the first one wins.
    const auto p = testing_records::decodeObject<Project>(R"({"id":"x","name":"Alt","createdAt":0,"aktenplan":[
        {"id":"00000000-0000-0000-0000-000000000002","name":"Erst","sortierung":1,"eigenesZeichen":"","zielFuer":"anhang"},
        {"id":"00000000-0000-0000-0000-000000000001","name":"Dann","sortierung":0,"eigenesZeichen":"","zielFuer":"anhang"}]})");
    EXPECT_EQ(p.ablageZiel(DokumentArt::anhang), testing_records::uuid("{00000000-0000-0000-0000-000000000002}"));
    EXPECT_FALSE(p.ablageZiel(DokumentArt::protokoll).has_value());
}

} // namespace
} // namespace kx
