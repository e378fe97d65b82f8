#pragma once

#include "base/Date.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <memory>

namespace kx::test {

// The budget and evaluation views' world: private folders, the three
// stores, and the locale the test runs under (German or C).
class BudgetFixture : public IsolatedTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        if (QByteArray(GetParam()) == "C") {
            std::setlocale(LC_ALL, "C");
            QLocale::setDefault(QLocale::c());
        } else {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        }
        sessions = std::make_unique<SessionStore>();
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
    }
    void TearDown() override
    {
        personen.reset();
        projects.reset();
        sessions.reset();
        IsolatedTest::TearDown();
    }

    bool deutsch() const { return QByteArray(GetParam()) != "C"; }
    // A figure as the screen writes it: the locale's decimal separator.
    QString zahl(QString text) const { return deutsch() ? text.replace(u'.', u',') : text; }

    // A task of a project: an estimate, the status and booked hours.
    static ProjektAufgabe aufgabe(const QString& titel, std::optional<double> aufwandPT = std::nullopt,
                                  ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant,
                                  std::vector<double> stunden = {})
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.aufwandPT = aufwandPT;
        a.status = status;
        for (const double h : stunden) {
            Taetigkeit t;
            t.id = QUuid::createUuid();
            t.stunden = h;
            a.taetigkeiten.push_back(t);
        }
        return a;
    }
    static ProjektGate gate(const QString& name, qint64 reihenfolge = 0)
    {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = name;
        g.reihenfolge = reihenfolge;
        return g;
    }
    static Date tag(int jahr, int monat, int t) { return Date::fromDateTime(QDateTime(QDate(jahr, monat, t), QTime(12, 0))); }

    // Creates the project in the store and gives it the changes.
    QString anlegen(const std::function<void(Project&)>& aenderung, const QString& name = QStringLiteral("Nordwerk"))
    {
        Project p = projects->create(name);
        aenderung(p);
        projects->update(p);
        return p.id;
    }
    // Changes a stored project as another screen would.
    void aendern(const QString& id, const std::function<void(Project&)>& aenderung)
    {
        ASSERT_TRUE(projects->aendern(id, aenderung));
    }
    // The project as projects.json holds it after a fresh read.
    Project gespeichert(const QString& id)
    {
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        return p ? *p : Project{};
    }
    void entfernen(const QString& id)
    {
        const Project kopie = *projects->project(id);
        projects->remove(kopie, *sessions);
    }

    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
};

inline std::string sprachName(const ::testing::TestParamInfo<const char*>& info)
{
    return QByteArray(info.param) == "C" ? "C" : "deDE";
}

} // namespace kx::test
