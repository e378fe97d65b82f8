/*
 * Checks two cases in the inspector panel: that a name containing an ampersand comes through whole
 * in its choice menus, and that overlapping file imports keep the note of the slower one. Both
 * tests fill the fixture's projekt first and then call oeffnen, which stores it and builds the
 * panel, so whatever the panel should offer has to be in place before that call.
 */
#include "InspektorFixture.h"

#include "model/Skill.h"
#include "support/Warten.h"
#include "ui/inspector/DokumenteBlock.h"
#include "ui/inspector/KontextBlock.h"
#include "ui/inspector/PlanungsBlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class DataTextAndLateImportTest : public InspektorFixture {};

// Every entry as Qt shows it: a lone "&" would mark a mnemonic and vanish.
QStringList sichtbar(const QMenu& menu)
{
    QStringList out;
    // iconText derives from the action's text by dropping mnemonic marks, so an escaped "R&&D"
    // reads back as "R&D", while an unescaped "R&D" reads back as "RD" and fails the test.
    for (QAction* a : menu.actions())
        out << a->iconText();
    return out;
}

TEST_F(DataTextAndLateImportTest, EveryChoiceMenuOfThePanelShowsNamesAsTheyAre)
{
    const QString name = u"R&D"_s;
    personen->setSkills({Skill{QUuid::createUuid(), name}});
    // This task is the candidate for the dependencies menu and also carries the category; the
    // panel is opened on the second task.
    neueAufgabe(name);
    projekt.aufgaben.back().kategorie = name;
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    projekt.gates = {g};
    Sprint s;
    s.id = QUuid::createUuid();
    s.name = name;
    projekt.sprints = {s};
    WissensEintrag wissen;
    wissen.id = QUuid::createUuid();
    wissen.name = name;
    projekt.wissen = {wissen};
    const ProjektAufgabe a = neueAufgabe(u"Kran"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    QCoreApplication::processEvents();

    struct Fall {
        const char* menu;
        std::function<QMenu*()> holen;
    };
    const Fall faelle[] = {
        {"category", [&] { return i.planung()->kategorieMenu(); }},
        {"skills", [&] { return i.planung()->skillMenu(); }},
        {"dependencies", [&] { return i.planung()->abhaengigkeitsMenu(); }},
        {"gate", [&] { return i.planung()->gateMenu(); }},
        {"sprint", [&]() -> QMenu* {
             // The one menu that offers the backlog.
             for (QMenu* m : i.planung()->findChildren<QMenu*>()) {
                 // Emitting the signal by hand lets a menu that fills itself on opening do so
                 // before its entries are read.
                 Q_EMIT m->aboutToShow();
                 if (sichtbar(*m).contains(u"Product-Backlog"_s))
                     return m;
             }
             return nullptr;
         }},
        {"knowledge", [&] { return i.kontext()->wissenMenu(); }},
    };
    for (const Fall& fall : faelle) {
        QMenu* menu = fall.holen();
        // A null menu, such as when no sprint menu was found, ends the test here before it is
        // dereferenced.
        ASSERT_NE(menu, nullptr) << fall.menu;
        const QStringList eintraege = sichtbar(*menu);
        EXPECT_TRUE(eintraege.contains(name)) << fall.menu << ": " << eintraege.join(u" | "_s).toStdString();
    }
}

// A large file attached while a small one follows: the second run ends first,
// and the first one's note that its file is only a reference still shows.
TEST_F(DataTextAndLateImportTest, AnImportThatEndsAfterANewerOneStillNamesItsReferences)
{
    QTemporaryDir ordner;
    const auto datei = [&](const QString& name, qint64 groesse) {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(QByteArray(groesse, 'x')), groesse);
        return pfad;
    };
    const QString gross = datei(u"gross.bin"_s, 12'000'000);
    const QString klein = datei(u"klein.txt"_s, 10);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    DokumenteBlock* block = i.dokumente();

    block->importieren({gross}, std::nullopt);
    // Started without waiting for the first run, so the two overlap; the wait below ends only when
    // importLaeuft turns false.
    block->importieren({klein}, std::nullopt);
    ASSERT_TRUE(warteBis([&] { return !block->importLaeuft(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(a.id).dokumente.size(), 2u);
    EXPECT_EQ(block->fehler(), u"Zu groß zum Einbetten (>10 MB) — nur Verweis (öffnet nur auf diesem Gerät): gross.bin"_s);
}

} // namespace
} // namespace kx::test
