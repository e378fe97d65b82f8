/*
 * Opens three wizards on records named "R&D" and checks that their tick boxes show the name
 * unchanged. Qt reads a single & in a button's text as the mark of a shortcut key, so the name has
 * to be escaped on its way into the box. Each case builds its wizard from the same stores, looks
 * for the boxes by accessible name and compares the text as a user would read it.
 */
#include "WizardUmgebung.h"

#include "model/Skill.h"
#include "ui/wizards/GateWizard.h"
#include "ui/wizards/ProjektWizard.h"
#include "ui/wizards/RessourcenWizard.h"

#include <QAction>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class AmpersandInDataTest : public test::WizardUmgebung {};

TEST_F(AmpersandInDataTest, TickBoxesNamedAfterRecordsShowTheNameAsItIs)
{
    const QString name = u"R&D"_s;
    Person person;
    person.id = QUuid::createUuid();
    person.name = name;
    personen->setPersonen({person});
    personen->setSkills({Skill{QUuid::createUuid(), name}});
    Project p;
    p.name = name;
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = u"Rohbau"_s;
    g.kriterien = {name};
    p.gates = {g};
    const QString id = anlegen(p).id;

    struct Fall {
        const char* wizard;
        std::function<std::unique_ptr<WizardChrome>()> machen;
        int boxen; // boxes named so: a project and a skill share the name
    };
    const Fall faelle[] = {
        {"gate criteria", [&] { return std::make_unique<GateWizard>(*projects, id, g.id); }, 1},
        {"project team", [&] { return std::make_unique<ProjektWizard>(*projects, *personen, id); }, 1},
        {"resources: skills and projects", [&] { return std::make_unique<RessourcenWizard>(*projects, *personen, std::nullopt); }, 2},
    };
    for (const Fall& fall : faelle) {
        const std::unique_ptr<WizardChrome> w = fall.machen();
        zeigen(*w);
        int gefunden = 0;
        for (QCheckBox* box : w->findChildren<QCheckBox*>())
            if (box->accessibleName() == name) {
                // Counted because a wizard without such a box would otherwise pass unchecked.
                ++gefunden;
                QAction gelesen;
                // QAction's iconText() drops shortcut marks: "R&&D" comes out as "R&D", an
                // unescaped "R&D" as "RD".
                gelesen.setText(box->text());
                EXPECT_EQ(gelesen.iconText(), name) << fall.wizard;
            }
        EXPECT_EQ(gefunden, fall.boxen) << fall.wizard;
    }
}

} // namespace
} // namespace kx
