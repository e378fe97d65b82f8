#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "ui/kit/NichtUebernommen.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class NichtUebernommenTest : public IsolatedTest {};

// A shown window whose line edit has the keyboard, as the message's anchor.
void zeigenMitFokus(QWidget& ansicht)
{
    auto* feld = new QLineEdit(&ansicht);
    (new QVBoxLayout(&ansicht))->addWidget(feld);
    ansicht.show();
    QApplication::setActiveWindow(&ansicht);
    feld->setFocus();
    QToolTip::hideText();
    QApplication::processEvents();
}

// Only a change that went nowhere is told: the record is gone or the store
// refused it. A change declined while the record is there (nothing to
// change) is not a failure.
TEST_F(NichtUebernommenTest, TellsAChangeToARecordGoneOrRefusedAndNothingElse)
{
    const struct {
        const char* name;
        std::function<void(ProjectStore&, SessionStore&, const QString&)> vorher;
        std::function<bool(Project&)> aenderung;
        QString erwartet; // empty: nothing is shown
    } faelle[] = {
        {"gone",
         [](ProjectStore& p, SessionStore& s, const QString& id) {
             const Project weg = *p.project(id);
             p.remove(weg, s);
         },
         [](Project& x) { x.notes = u"getippt"_s; return true; },
         u"Nicht gespeichert — der Eintrag wurde inzwischen entfernt."_s},
        {"refused",
         [](ProjectStore& p, SessionStore&, const QString& id) {
             Project unschreibbar = *p.project(id);
             unschreibbar.eskalationsSchwelle = std::numeric_limits<double>::quiet_NaN();
             p.applyFromSync(unschreibbar);
         },
         [](Project& x) { x.notes = u"getippt"_s; return true; },
         u"Nicht gespeichert — "_s},
        {"nothing to change", [](ProjectStore&, SessionStore&, const QString&) {}, [](Project&) { return false; }, QString()},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ProjectStore projects;
        SessionStore sessions;
        const QString id = projects.create(u"Nord"_s).id;
        QWidget ansicht;
        zeigenMitFokus(ansicht);

        fall.vorher(projects, sessions, id);
        ASSERT_FALSE(projects.aendern(id, fall.aenderung));
        NichtUebernommen::melden(&ansicht, projects, id);
        if (fall.erwartet.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        } else {
            EXPECT_TRUE(QToolTip::text().startsWith(fall.erwartet)) << QToolTip::text().toStdString();
            // A refusal names the store's own reason.
            if (projects.abgelehnt())
                EXPECT_TRUE(QToolTip::text().endsWith(*projects.abgelehnt())) << QToolTip::text().toStdString();
        }
        projects.flush();
    }
}

// A change of one entry of a list (a risk, a row) whose entry a sync took is
// told, though the project is still there; one that changes nothing in an
// entry still there is not.
TEST_F(NichtUebernommenTest, TellsAChangeToAnEntryGoneFromAProjectStillThere)
{
    ProjectStore projects;
    const QString id = projects.create(u"Nord"_s).id;
    const QUuid weg = QUuid::createUuid(), da = QUuid::createUuid();
    ASSERT_TRUE(projects.aendern(id, [&](Project& p) { p.risiken = {{.id = weg}, {.id = da}}; }));
    Project eingegangen = *projects.project(id);
    eingegangen.risiken.erase(eingegangen.risiken.begin());
    projects.applyFromSync(eingegangen);

    QWidget ansicht;
    zeigenMitFokus(ansicht);

    const ProjektTeil::Risiko bleibt{da};
    ASSERT_FALSE(projects.aendernTeil(id, bleibt, [](ProjektRisiko&) { return false; }));
    EXPECT_FALSE(NichtUebernommen::meldenTeil(&ansicht, projects, id, bleibt));
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();

    const ProjektTeil::Risiko gegangen{weg};
    ASSERT_FALSE(projects.aendernTeil(id, gegangen, [](ProjektRisiko& r) { r.titel = u"getippt"_s; }));
    EXPECT_TRUE(NichtUebernommen::meldenTeil(&ansicht, projects, id, gegangen));
    EXPECT_EQ(QToolTip::text(), u"Nicht gespeichert — der Eintrag wurde inzwischen entfernt."_s);
    projects.flush();
}

} // namespace
} // namespace kx::test
