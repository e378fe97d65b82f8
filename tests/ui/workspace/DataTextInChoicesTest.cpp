/*
 * Gives a project and its task the same name with an "&" in it and checks that the combo boxes of
 * the mail sheet and the notes view list it unchanged.
 */
#include "NotizenFixture.h"

#include "support/Kind.h"
#include "ui/workspace/MailUebernahmeView.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class DataTextInChoicesTest : public test::NotizenFixture {};

// A combo box takes plain text: an "&" in a name is shown as it is, never doubled.
TEST_F(DataTextInChoicesTest, ComboBoxesListProjectAndTaskNamesExactly)
{
    const QString name = u"R&D"_s;
    const Project p = projekt(name);
    // The task has to exist before the mail sheet is built and its project chosen, as the task box
    // lists that project's tasks.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = name;
        x.aufgaben.push_back(a);
    }));

    MailUebernahmeView mail(*personen, *projects);
    mail.show();
    mail.setZiel(MailUebernahmeView::Ziel::aufgabe);
    const int gewaehlt = test::kind<QComboBox>(mail, "projektAuswahl")->findData(p.id);
    test::kind<QComboBox>(mail, "projektAuswahl")->setCurrentIndex(gewaehlt);
    // setCurrentIndex() does not send activated(), the signal Qt keeps for a choice made by the
    // user, so it is sent by hand.
    Q_EMIT test::kind<QComboBox>(mail, "projektAuswahl")->activated(gewaehlt); // as a user's choice
    NotizenView& notizen = oeffnen();

    struct Fall {
        const char* wo;
        QComboBox* box;
    };
    const Fall faelle[] = {
        {"mail: project", test::kind<QComboBox>(mail, "projektAuswahl")},
        {"mail: task", test::kind<QComboBox>(mail, "aufgabeAuswahl")},
        {"notes: project", test::kind<QComboBox>(notizen, "projektWahl")},
    };
    for (const Fall& fall : faelle) {
        QStringList eintraege;
        for (int i = 0; i < fall.box->count(); ++i)
            eintraege << fall.box->itemText(i);
        // Looks for the exact entry; a doubled "&&" would not match, and the message then lists
        // what the box holds.
        EXPECT_TRUE(eintraege.contains(name)) << fall.wo << ": " << eintraege.join(u" | "_s).toStdString();
    }
}

} // namespace
} // namespace kx
