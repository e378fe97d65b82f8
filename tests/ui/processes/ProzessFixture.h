/*
 * Common ground for tests of the process views. Free helpers find widgets by object name and read
 * their text or rows, and the fixture owns the two stores, builds records with fresh ids and
 * decodes the files the stores write. A test can so compare what a view shows with what reached
 * the disk.
 */
#pragma once

#include "base/Clock.h"
#include "base/JsonCoding.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/Datensaetze.h"
#include "support/TestEnvironment.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ZeilenListe.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// A part of a widget by its object name.
template<class T = QWidget> T* teil(const QObject* w, const char* name)
{
    T* t = w->findChild<T*>(QString::fromLatin1(name));
    // ASSERT macros need a function returning void, so a missing child is recorded as a failure
    // and the null pointer still goes back to the caller.
    EXPECT_NE(t, nullptr) << name;
    return t;
}

inline QString text(const QObject* w, const char* name)
{
    return teil<QLabel>(w, name)->text();
}

template<class T> std::vector<T*> zeilenVon(const QObject* w, const char* liste)
{
    std::vector<T*> out;
    // The rows are cast without a check, so T must be the real type of each row in the list.
    for (QWidget* z : teil<ZeilenListe>(w, liste)->zeilen())
        out.push_back(static_cast<T*>(z));
    return out;
}

// A project store and a people pool in a temporary data folder, builders of
// processes and templates, and readers of what the stores wrote to disk.
class ProzessFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so both stores live entirely inside the
        // environment it sets up.
        IsolatedTest::SetUp();
        ModalQuestion::reset();
        personen = std::make_unique<PersonStore>();
        projekte = std::make_unique<ProjectStore>();
    }
    void TearDown() override
    {
        projekte.reset();
        personen.reset();
        ModalQuestion::reset();
        // Keeps a clock changed by one test from reaching the next.
        Clock::reset();
        IsolatedTest::TearDown();
    }

    static ProzessPunkt punkt(const QString& titel, bool optional = false, bool erledigt = false)
    {
        ProzessPunkt p;
        p.id = QUuid::createUuid();
        p.titel = titel;
        p.optional = optional;
        p.erledigt = erledigt;
        return p;
    }
    static ProzessInstanz instanz(const QString& name, std::vector<ProzessPunkt> punkte = {}, bool abgeschlossen = false)
    {
        ProzessInstanz i;
        i.id = QUuid::createUuid();
        i.name = name;
        i.kategorie = ProzessKategorie::onboarding;
        // A fixed start at local midnight keeps the records independent of the day the tests run.
        i.gestartetAm = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        i.abgeschlossen = abgeschlossen;
        i.punkte = std::move(punkte);
        return i;
    }
    // Without a value the step has no deadline at all, which differs from a deadline of 0 days.
    static ProzessSchritt schritt(const QString& titel, std::optional<qint64> fristTage = std::nullopt)
    {
        ProzessSchritt s;
        s.id = QUuid::createUuid();
        s.titel = titel;
        s.fristTage = fristTage;
        return s;
    }
    static Prozessvorlage vorlage(const QString& name, ProzessKategorie kategorie, std::vector<ProzessSchritt> schritte = {})
    {
        Prozessvorlage v;
        v.id = QUuid::createUuid();
        v.name = name;
        v.kategorie = kategorie;
        v.schritte = std::move(schritte);
        return v;
    }

    // A project holding these processes in this stored order.
    QString projektMit(std::vector<ProzessInstanz> prozesse, std::vector<Beteiligter> beteiligte = {})
    {
        const Project p = projekte->create(QStringLiteral("Neubau"));
        // The lambda moves both lists out of the parameters, so they are spent after one call.
        EXPECT_TRUE(projekte->aendern(p.id, [&](Project& x) {
            x.prozesse = std::move(prozesse);
            x.beteiligte = std::move(beteiligte);
        }));
        return p.id;
    }

    // The project as projects.json holds it after the last write.
    Project aufPlatte(const QString& id)
    {
        // Flush before reading, or the file could lack the latest change.
        projekte->flush();
        QFile f(projekte->filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Text that can't be decoded counts as an empty list and ends in the same failure as an
        // unknown id.
        for (const Project& p : decodeJson<std::vector<Project>>(f.readAll()).value_or(std::vector<Project>{}))
            if (p.id == id)
                return p;
        ADD_FAILURE() << "project not on disk";
        return {};
    }
    PersonStore::Datei poolAufPlatte()
    {
        personen->flush();
        QFile f(PersonStore::file());
        // Unlike the project reader, a file that can't be opened gives an empty pool here and no
        // failure, so a test can also check that nothing was written.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return decodeJson<PersonStore::Datei>(f.readAll()).value_or(PersonStore::Datei{});
    }

    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<ProjectStore> projekte;
};

} // namespace kx::test
