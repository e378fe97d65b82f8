#pragma once

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/AppFixture.h"
#include "ui/inspector/AufgabenInspektor.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace kx::test {

// One inspector over the stores of a started program, and the saved file to
// read back what it wrote.
class InspektorFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        stores();
        projekt = projects->create(QStringLiteral("Neubau"));
        projekt.kuerzel = QStringLiteral("NB");
    }
    void TearDown() override
    {
        panel.reset();
        AppFixture::TearDown();
    }

    ProjektAufgabe neueAufgabe(const QString& titel, ProjektAufgabe::Art art = ProjektAufgabe::Art::task,
                               ProjektAufgabeStatus status = ProjektAufgabeStatus::geplant)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.art = art;
        a.status = status;
        projekt.aufgaben.push_back(a);
        return a;
    }
    Beteiligter beteiligter(const QString& name)
    {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = name;
        projekt.beteiligte.push_back(b);
        return b;
    }

    // Stores the project as built and opens the panel on the task.
    AufgabenInspektor& oeffnen(const QUuid& aufgabeId)
    {
        projects->update(projekt);
        geschlossen = 0;
        panel = std::make_unique<AufgabenInspektor>(AufgabenInspektor::Umgebung{*projects, *personen, *sync, *sessions,
                                                                              [this](const QString& id) { meetings << id; },
                                                                              [this](const QUrl& u, const FehlerZeile::Melder&) { gezeigt << u; }},
                                                    projekt.id, aufgabeId, [this] { ++geschlossen; });
        panel->resize(420, 900);
        // The panel follows its project only while shown.
        panel->show();
        return *panel;
    }

    // The project as projects.json holds it after the last write, read by a fresh store.
    Project gespeichert()
    {
        projects->flush();
        ProjectStore frisch(Store::Laden::sofort);
        const Project* p = frisch.project(projekt.id);
        return p ? *p : Project{};
    }
    ProjektAufgabe gespeichert(const QUuid& aufgabeId)
    {
        const Project p = gespeichert();
        const ProjektAufgabe* a = p.aufgabeMitId(aufgabeId);
        return a ? *a : ProjektAufgabe{};
    }

    // The entry of a menu (or one of its sub-menus) with the text shown.
    static QAction* eintrag(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                if (QAction* drin = eintrag(a->menu(), text))
                    return drin;
            if (QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == text)
                return a;
        }
        return nullptr;
    }
    static QStringList texte(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }

    Project projekt;
    std::unique_ptr<AufgabenInspektor> panel;
    int geschlossen = 0;
    QStringList meetings;  // meetings the panel asked to show
    QList<QUrl> gezeigt;   // files the panel asked the file manager to show
};

} // namespace kx::test
