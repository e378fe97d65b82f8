/*
 * Gives tests a project, a person pool and a sync engine, and puts the Team tab on top once a test
 * calls oeffnen(). Changes enter the stores through aendern() or poolPerson(); the tab picks them
 * up when events run, which the widget lookups see to before they search. Those lookups need an
 * open tab, while the store and disk helpers work without one. The disk readers flush a store and
 * decode its file afresh, so they show what was saved, not what is in memory.
 */
#pragma once

#include "base/JsonCoding.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/Kind.h"
#include "support/TestEnvironment.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ProjektZugriffSection.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/team/BeteiligteDublettenView.h"
#include "ui/team/FirmaSection.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/ProjectTeamView.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace kx::test {

// The Team tab of one project over stores in a temporary data folder, and
// readers of what the stores wrote to disk.
class TeamFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        ModalQuestion::reset();
        personen = std::make_unique<PersonStore>(Store::Laden::sofort);
        projekte = std::make_unique<ProjectStore>(Store::Laden::sofort);
        sync = std::make_unique<SyncEngine>();
        projectId = projekte->create(QStringLiteral("Team")).id;
        EXPECT_TRUE(projekte->aendern(projectId, [](Project& p) { p.kuerzel = QStringLiteral("ABC"); }));
    }
    void TearDown() override
    {
        // The tab goes first because it works on the three objects released after it.
        tab.reset();
        sync.reset();
        projekte.reset();
        personen.reset();
        ModalQuestion::reset();
        IsolatedTest::TearDown();
    }

    TeamZugriff zugriff() { return {*projekte, *personen, *sync, projectId}; }
    ProjectTeamView& oeffnen()
    {
        // On a second call the new tab is built before the assignment destroys the old one;
        // references and widget pointers from the earlier tab are dead afterwards.
        tab = std::make_unique<ProjectTeamView>(zugriff());
        tab->resize(1200, 900);
        tab->show();
        folgenLassen();
        return *tab;
    }

    // The shown tab follows the stores once per turn of the event loop.
    static void folgenLassen() { QCoreApplication::processEvents(); }

    // The tab's parts as it shows them once it has followed the stores.
    template<class W = QWidget> W* teil(const char* name = nullptr)
    {
        folgenLassen();
        return tab->findChild<W*>(name ? QString::fromLatin1(name) : QString());
    }
    template<class W> QList<W*> zeilenVon(const char* liste)
    {
        // The cast below is unchecked: W must be the type of the rows in the named list, and a
        // list of that name must exist in the tab.
        QList<W*> out;
        for (QWidget* w : teil<ZeilenListe>(liste)->zeilen())
            out << static_cast<W*>(w);
        return out;
    }
    QList<FirmaSection*> firmen() { return zeilenVon<FirmaSection>("firmen"); }
    FirmaSection* sektion(const QUuid& id)
    {
        for (FirmaSection* s : firmen())
            if (s->firmaId() == id)
                return s;
        return nullptr;
    }
    QStringList firmenNamen()
    {
        QStringList namen;
        for (FirmaSection* s : firmen())
            namen << kind<GekuerztesFeld>(s, "firmaName")->text();
        return namen;
    }
    // The entries listed under "Ohne Firma", in order.
    QList<PersonEintrag*> ohneFirma() { return zeilenVon<PersonEintrag>("ohneFirmaListe"); }
    // Searches the whole tab, so it finds a participant in a firm's section as well as under "Ohne
    // Firma". isHidden() is true only for a widget hidden itself; one inside a closed parent still
    // counts, which isVisible() would rule out.
    PersonEintrag* eintrag(const QUuid& beteiligterId)
    {
        folgenLassen();
        // An entry that left its list is hidden until it is deleted.
        for (PersonEintrag* e : tab->findChildren<PersonEintrag*>())
            if (e->beteiligterId() == beteiligterId && !e->isHidden())
                return e;
        return nullptr;
    }
    QToolButton* mitarbeiterKnopf() { return teil<QToolButton>("mitarbeiterHinzufuegen"); }
    QMenu* mitarbeiterMenu() { return mitarbeiterKnopf()->menu(); }
    QWidget* zugriffSection()
    {
        folgenLassen();
        // A section taken away is hidden until it is deleted.
        for (auto* z : tab->findChildren<ProjektZugriffSection*>())
            if (!z->isHidden())
                return z;
        return nullptr;
    }
    void aendern(const std::function<void(Project&)>& f)
    {
        EXPECT_TRUE(projekte->aendern(projectId, f));
        folgenLassen();
    }

    // Only builds the value; the test puts it into the project. The firm id is not checked, so a
    // made-up one gives a participant whose firm does not exist.
    static Beteiligter beteiligter(const QString& name, std::optional<QUuid> firma = std::nullopt)
    {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = name;
        b.firmaId = firma;
        return b;
    }
    static ProjektFirma firma(const QString& name, ProjektFirma::Rolle rolle = ProjektFirma::Rolle::partner,
                              const QString& notizen = {})
    {
        return {.id = QUuid::createUuid(), .name = name, .rolle = rolle, .notizen = notizen};
    }
    Person poolPerson(const QString& name, const QString& email = {})
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        p.email = email;
        // The fresh id makes this a new pool entry. No events run here, so an open tab shows it
        // from the next lookup on.
        personen->update(p);
        return p;
    }

    // The project as projects.json holds it after every pending write.
    Project aufPlatte()
    {
        // Pending writes must be out before the file is opened, or it would hold an older state.
        projekte->flush();
        QFile f(projekte->filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        for (const Project& p : decodeJson<std::vector<Project>>(f.readAll()).value_or(std::vector<Project>{}))
            if (p.id == projectId)
                return p;
        ADD_FAILURE() << "project not on disk";
        return {};
    }
    std::vector<Person> poolAufPlatte()
    {
        personen->flush();
        QFile f(PersonStore::file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Undecodable content falls back to a default Datei and adds no failure of its own;
        // aufPlatte() does report one, as its project is then not found.
        return decodeJson<PersonStore::Datei>(f.readAll()).value_or(PersonStore::Datei{}).personen;
    }
    // The pointer leads into p, so pass a project that lives on, not the temporary returned by
    // aufPlatte().
    static const Beteiligter* finde(const Project& p, const QUuid& id)
    {
        for (const auto& b : p.beteiligte)
            if (b.id == id)
                return &b;
        return nullptr;
    }

    // The entries of a menu that fills itself when it opens.
    static QList<QAction*> eintraege(QMenu* menu)
    {
        // Sending the signal by hand fills the menu without popping it up, so no open menu takes
        // the keyboard.
        Q_EMIT menu->aboutToShow();
        QList<QAction*> out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                out << a;
        return out;
    }
    static QStringList texte(const QList<QAction*>& aktionen)
    {
        QStringList out;
        for (QAction* a : aktionen)
            out << a->text();
        return out;
    }

    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<ProjectStore> projekte;
    std::unique_ptr<SyncEngine> sync;
    // Null until oeffnen().
    std::unique_ptr<ProjectTeamView> tab;
    QString projectId;
};

} // namespace kx::test
