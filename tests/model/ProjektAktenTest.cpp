/*
 * Checks renaming folders of a project's filing plan, choosing which folder receives a kind of
 * document, and filing unsorted documents by kind. The functions under test change the project
 * passed to them and report success or the number of documents filed. Each test first creates the
 * starting plan, because the folders are then found by their names.
 */
#include "model/ProjektAkten.h"

#include "model/Project.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Without a folder argument the document counts as unsorted, the state that pre-sorting looks for.
ProjektDokument aktenDokument(const QString& name, DokumentArt art, std::optional<QUuid> ordner = std::nullopt)
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = name;
    d.art = art;
    d.ordnerId = ordner;
    return d;
}

// A folder of that name must exist. The reference points into the plan and holds only as long as
// the plan's vector is not changed.
const Aktenordner& ordnerNamens(const Project& p, const QString& name)
{
    return *std::find_if(p.aktenplan.begin(), p.aktenplan.end(), [&](const Aktenordner& o) { return o.name == name; });
}

TEST(ProjektAkten, RenameTrimsSpacesAndTabsOnlyAndRefusesABlankNameOrAnUnknownFolder)
{
    Project p;
    p.startplanAnlegen();
    const QUuid id = ordnerNamens(p, u"Unterlagen"_s).id;
    // The rows build on each other. The refused names in the last two rows must leave the name set
    // by the second row. There the trailing space is cut, but the inner line break stays.
    const struct {
        QString eingabe;
        bool gespeichert;
        QString name;
    } faelle[] = {
        {u" \tVerträge  \t"_s, true, u"Verträge"_s},
        {u"Zeile\nzwei "_s, true, u"Zeile\nzwei"_s},
        {u" \t "_s, false, u"Zeile\nzwei"_s},
        {QString(), false, u"Zeile\nzwei"_s},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(ProjektAkten::ordnerUmbenennen(p, id, f.eingabe), f.gespeichert) << f.eingabe.toStdString();
        // Finding the folder by its expected name and comparing ids shows both that the name was
        // stored or kept and that the id did not change.
        EXPECT_EQ(ordnerNamens(p, f.name).id, id) << f.eingabe.toStdString();
    }
    const auto vorher = p.aktenplan;
    EXPECT_FALSE(ProjektAkten::ordnerUmbenennen(p, QUuid::createUuid(), u"Neu"_s));
    EXPECT_EQ(p.aktenplan, vorher);
}

TEST(ProjektAkten, AFilingTargetMovesToTheChosenFolderAndAnUnknownFolderTakesNoneAway)
{
    Project p;
    p.startplanAnlegen();
    const QUuid unterlagen = ordnerNamens(p, u"Unterlagen"_s).id;
    ASSERT_TRUE(ProjektAkten::ablageZielSetzen(p, unterlagen, DokumentArt::protokoll));
    EXPECT_EQ(p.ablageZiel(DokumentArt::protokoll), unterlagen);
    // A kind has at most one target folder, so the former holder must lose it when another is
    // chosen.
    EXPECT_FALSE(ordnerNamens(p, u"Protokolle"_s).zielFuer.has_value());
    EXPECT_EQ(p.ablageZiel(DokumentArt::anhang), ordnerNamens(p, u"Quellen und Anhänge"_s).id) << "other kinds keep their target";

    // A folder that is gone (deleted meanwhile) leaves the target where it is.
    EXPECT_FALSE(ProjektAkten::ablageZielSetzen(p, QUuid::createUuid(), DokumentArt::protokoll));
    EXPECT_EQ(p.ablageZiel(DokumentArt::protokoll), unterlagen);

    // Passing no kind clears the folder's target. Protocols then have none at all; the earlier
    // folder does not get it back.
    ASSERT_TRUE(ProjektAkten::ablageZielSetzen(p, unterlagen, std::nullopt));
    EXPECT_FALSE(p.ablageZiel(DokumentArt::protokoll).has_value());
}

TEST(ProjektAkten, PreSortingFilesOnlyUnsortedDocumentsOfKindsWithATarget)
{
    Project p;
    p.startplanAnlegen();
    const QUuid unterlagen = ordnerNamens(p, u"Unterlagen"_s).id;
    // Takes the target from action plans, so that one of the unsorted documents below has nowhere
    // to go.
    ProjektAkten::ablageZielSetzen(p, ordnerNamens(p, u"Aktionspläne"_s).id, std::nullopt);
    p.dokumente = {aktenDokument(u"P"_s, DokumentArt::protokoll), aktenDokument(u"A"_s, DokumentArt::aktionsplan),
                   aktenDokument(u"schon"_s, DokumentArt::protokoll, unterlagen), aktenDokument(u"Q"_s, DokumentArt::anhang)};
    // Only P and Q are filed: A has no target, and the third already lies in a folder other than
    // its kind's target.
    EXPECT_EQ(ProjektAkten::nachArtVorsortieren(p), 2);
    EXPECT_EQ(p.dokumente[0].ordnerId, p.ablageZiel(DokumentArt::protokoll));
    EXPECT_FALSE(p.dokumente[1].ordnerId.has_value()) << "no target for action plans";
    EXPECT_EQ(p.dokumente[2].ordnerId, unterlagen) << "a filed document stays";
    EXPECT_EQ(p.dokumente[3].ordnerId, p.ablageZiel(DokumentArt::anhang));
    // A second run finds only A still unsorted, so repeating the call changes nothing.
    EXPECT_EQ(ProjektAkten::nachArtVorsortieren(p), 0);
}

} // namespace
} // namespace kx
