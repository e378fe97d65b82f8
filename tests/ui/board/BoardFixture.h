/*
 * Base for the board tests: it sets up the stores with one project, changes that project through
 * the store and reads back what was written to disk. Tests edit with aendern(), which also lets
 * shown views catch up, and then look either at projekt() in memory or at aufPlatte() in the file.
 * The static builders fill records that enter the project only when a test puts them there.
 */
#pragma once

#include "stores/ProjectStore.h"
#include "support/AppFixture.h"
#include "support/Datensaetze.h"
#include "ui/kit/ModalQuestion.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kx::test {

// Stores of a started program and one project in them to show.
class BoardFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        stores();
        // The prepared answer and the last question outlive a single test, so both ends of the
        // test clear them.
        ModalQuestion::reset();
        projektId = projects->create(QStringLiteral("Neubau Halle")).id;
    }
    void TearDown() override
    {
        ModalQuestion::reset();
        AppFixture::TearDown();
    }

    void aendern(const std::function<void(Project&)>& f)
    {
        // A failed assertion here leaves just this helper; the calling test runs on with the
        // project unchanged.
        ASSERT_TRUE(projects->aendern(projektId, [&](Project& p) { f(p); }));
        // Shown views follow once the turn of the event loop ends.
        QCoreApplication::processEvents();
    }
    const Project& projekt() const { return *projects->project(projektId); }

    static ProjektAufgabe eintrag(const QString& titel, ProjektAufgabe::Art art = ProjektAufgabe::Art::task,
                                  std::optional<QUuid> gateId = std::nullopt,
                                  ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.art = art;
        a.gateId = gateId;
        a.status = status;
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

    // The project as projects.json holds it after the last write.
    QJsonObject aufPlatte()
    {
        // Forces pending changes into the file first; otherwise the read below could see an older
        // state.
        projects->flush();
        QFile f(projects->filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        for (const auto& v : QJsonDocument::fromJson(f.readAll()).array())
            if (v.toObject().value(QStringLiteral("id")).toString() == projektId)
                return v.toObject();
        return {};
    }
    QJsonObject aufgabeAufPlatte(const QUuid& id)
    {
        // Compared as parsed ids, so braces or letter case in the stored text do not matter.
        for (const auto& v : aufPlatte().value(QStringLiteral("aufgaben")).toArray())
            if (QUuid::fromString(v.toObject().value(QStringLiteral("id")).toString()) == id)
                return v.toObject();
        return {};
    }

    QString projektId;
};

} // namespace kx::test
