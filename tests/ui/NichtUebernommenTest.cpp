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
        auto* feld = new QLineEdit(&ansicht);
        (new QVBoxLayout(&ansicht))->addWidget(feld);
        ansicht.show();
        QApplication::setActiveWindow(&ansicht);
        feld->setFocus();
        QToolTip::hideText();
        QApplication::processEvents();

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

} // namespace
} // namespace kx::test
