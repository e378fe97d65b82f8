/*
 * Checks that a folder name containing an ampersand reaches the filing menu unchanged. The test
 * gives a project one such folder and one document filed in another, then opens the document's
 * folder in the register so that its row can be found and asked for the menu.
 */
#include "UebersichtFixture.h"

#include "ui/overview/AktenRegister.h"
#include "ui/overview/AktenplanSection.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DokumentRow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class AmpersandInDataTest : public UebersichtFixture {};

TEST_F(AmpersandInDataTest, TheFilingMenuShowsAFolderNameAsItIs)
{
    const QUuid rd = QUuid::createUuid();
    QUuid protokolle;
    const QString id = projekt([&](Project& p) {
        p.startplanAnlegen();
        p.aktenplan.push_back({.id = rd, .name = u"R&D"_s, .sortierung = 99});
        protokolle = *p.ablageZiel(DokumentArt::protokoll);
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = u"Protokoll 1"_s;
        d.art = DokumentArt::protokoll;
        d.ordnerId = protokolle;
        p.dokumente.push_back(d);
    });
    DokumentEingang eingang(*projects, id, nullptr);
    AktenplanSection section(umgebung(id), eingang);
    section.resize(1000, 800);
    section.show();
    QCoreApplication::processEvents();
    section.findChild<AktenRegister*>()->pfadOeffnen(protokolle);
    auto* zeile = section.findChild<DokumentRow*>();
    ASSERT_NE(zeile, nullptr);

    const std::unique_ptr<QMenu> menu(zeile->ablegenMenue(nullptr));
    QStringList sichtbar;
    // Without an icon text of its own, an action derives iconText() from text() by stripping
    // mnemonic marks: "R&&D" reads back as "R&D", whereas "R&D" would come out as "RD" and the
    // filter below would count 0.
    for (QAction* a : menu->actions())
        sichtbar << a->iconText(); // a lone "&" would mark a mnemonic and vanish
    EXPECT_TRUE(sichtbar.filter(u"R&D"_s).size() == 1) << sichtbar.join(u" | "_s).toStdString();
}

} // namespace
} // namespace kx::test
