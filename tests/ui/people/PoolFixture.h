/*
 * Gives tests of the people screens fresh stores and a fixed German locale, and restores the
 * locale afterwards. Tests change data through the stores or the interface and read it back in two
 * ways: gespeichert() asks the store in memory, while the readers for the disk flush first and
 * then decode the file.
 */
#pragma once

#include "base/JsonCoding.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "ui/kit/ModalQuestion.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// A people pool and a project store in a temporary data folder, German
// number format, and readers of what the stores wrote to disk.
class PoolFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Remembered before the default changes, so that TearDown can put it back for later tests.
        m_altesLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Reset before and after each test, so that no state of the questions passes from one test
        // to the next.
        ModalQuestion::reset();
        personen = std::make_unique<PersonStore>();
        projekte = std::make_unique<ProjectStore>();
    }
    void TearDown() override
    {
        projekte.reset();
        personen.reset();
        ModalQuestion::reset();
        QLocale::setDefault(m_altesLocale);
        IsolatedTest::TearDown();
    }

    static Person person(const QString& name, Person::Typ typ = Person::Typ::intern)
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        p.typ = typ;
        return p;
    }

    // personen.json as written, once every pending write is done.
    PersonStore::Datei poolAufPlatte()
    {
        // Without the flush the file could still lack the latest change.
        personen->flush();
        QFile f(PersonStore::file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        auto datei = decodeJson<PersonStore::Datei>(f.readAll());
        EXPECT_TRUE(datei.has_value());
        return datei.value_or(PersonStore::Datei{});
    }
    std::optional<Person> personAufPlatte(const QUuid& id)
    {
        for (const Person& p : poolAufPlatte().personen)
            if (p.id == id)
                return p;
        return std::nullopt;
    }
    std::vector<Project> projekteAufPlatte()
    {
        projekte->flush();
        QFile f(projekte->filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return decodeJson<std::vector<Project>>(f.readAll()).value_or(std::vector<Project>{});
    }
    // Reports a missing person as a failure and goes on with an empty one. That one is static
    // because the function returns a reference, which a local object would not outlive.
    const Person& gespeichert(const QUuid& id) const
    {
        const Person* p = personen->person(id);
        EXPECT_NE(p, nullptr);
        static const Person leer;
        return p ? *p : leer;
    }

    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<ProjectStore> projekte;

private:
    QLocale m_altesLocale;
};

} // namespace kx::test
