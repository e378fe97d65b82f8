#pragma once

#include "base/Clock.h"
#include "ui/overview/ProjektUebersicht.h"
#include "ui/project/ProjektFixture.h"

#include <QCoreApplication>
#include <QLabel>

namespace kx::test {

// A dashboard over the stores of a started program; the screen actions it
// calls are recorded.
class UebersichtFixture : public ProjektFixture {
protected:
    void TearDown() override
    {
        uebersicht.reset();
        Clock::reset();
        ProjektFixture::TearDown();
    }

    UebersichtUmgebung umgebung(const QString& projectId)
    {
        return {.projects = *projects,
                .personen = *personen,
                .sessions = *sessions,
                .sync = *sync,
                .projectId = projectId,
                .onOpenTask = [this](const QUuid& id) { geoeffneteAufgaben.append(id); },
                .onWechselTab = [this](ProjectTab t) { tabs.append(t); },
                .onGateAbschluss = [this](const QUuid& id) { gateAbschluesse.append(id); },
                .onOpenAdresse =
                    [this](const QUrl& url, const FehlerZeile::Melder& melden) {
                        geoeffneteAdressen.append(url);
                        melden(oeffnenAntwort);
                    }};
    }

    ProjektUebersicht& zeigen(const QString& projectId)
    {
        uebersicht = std::make_unique<ProjektUebersicht>(umgebung(projectId));
        uebersicht->resize(1200, 900);
        // A shown tab follows its stores once per turn of the event loop.
        uebersicht->show();
        QCoreApplication::processEvents();
        return *uebersicht;
    }

    // A project made through the store, changed by the given function.
    template<class F> QString projekt(F&& aenderung)
    {
        const QString id = projects->create(QStringLiteral("Neubau")).id;
        EXPECT_TRUE(projects->aendern(id, std::forward<F>(aenderung)));
        return id;
    }

    static ProjektAufgabe aufgabe(const QString& titel, ProjektAufgabeStatus status = ProjektAufgabeStatus::geplant)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.status = status;
        a.verantwortlich = QStringLiteral("Ida");
        return a;
    }

    // The labels of a widget's children with the given object name.
    static QStringList texte(const QWidget* w, const QString& name)
    {
        QStringList out;
        for (const QLabel* l : w->findChildren<QLabel*>(name))
            out.append(l->text());
        return out;
    }

    std::unique_ptr<ProjektUebersicht> uebersicht;
    QList<QUuid> geoeffneteAufgaben;
    QList<ProjectTab> tabs;
    QList<QUuid> gateAbschluesse;
};

} // namespace kx::test
