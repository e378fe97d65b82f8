/*
 * Checks that a record's name containing an ampersand appears unchanged in the menus built from
 * it. Each case builds a menu from such a record and returns its entries as displayed, and the
 * loop looks for the exact name among them.
 */
#include "model/Project.h"
#include "support/Kind.h"
#include "ui/kit/PersonDropdown.h"
#include "ui/meeting/UebernahmeZeile.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

const QString name = u"R&D"_s;

// Every entry of a menu and its submenus, as Qt shows it (a lone "&" marks a mnemonic and vanishes).
QStringList sichtbar(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions()) {
        // With no icon text set, Qt derives it from the action's text and strips the mnemonic
        // marks: "R&D" comes back as "RD", and only the escaped "R&&D" comes back as "R&D".
        out << a->iconText();
        if (a->menu())
            out << sichtbar(*a->menu());
    }
    return out;
}

TEST(AmpersandInData, MenusFilledFromRecordsShowTheNameAsItIs)
{
    struct Fall {
        const char* wo;
        std::function<QStringList()> eintraege;
    };
    const Fall faelle[] = {
        {"gate menu of a take-over candidate",
         [] {
             Project p;
             p.gates = {{.id = QUuid::createUuid(), .name = name, .reihenfolge = 0}};
             std::unique_ptr<UebernahmeZeile> z(UebernahmeZeile::fuerKandidat({.id = QUuid::createUuid(), .titel = u"Dach"_s}, &p));
             // Emitted by hand so that entries filled in on opening exist without showing the
             // menu.
             Q_EMIT test::kind<QMenu>(z, "gateMenu")->aboutToShow();
             return sichtbar(*test::kind<QMenu>(z, "gateMenu"));
         }},
        {"person menu",
         [] {
             Beteiligter b;
             b.id = QUuid::createUuid();
             b.name = name;
             PersonDropdown::Felder f;
             f.personen = {b};
             PersonDropdown d(f);
             const std::unique_ptr<QMenu> menu = d.menu();
             return sichtbar(*menu);
         }},
    };
    for (const Fall& fall : faelle)
        EXPECT_TRUE(fall.eintraege().contains(name)) << fall.wo << ": " << fall.eintraege().join(u" | "_s).toStdString();
}

} // namespace
} // namespace kx
