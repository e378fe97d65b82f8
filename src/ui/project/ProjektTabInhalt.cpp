/*
 * Decides what stands on each tab of the project screen. For most tabs bauen() hands over a single
 * view from ProjektSlots::machen(); the status, team and knowledge tabs are columns of several
 * parts, which their own helpers collect and stapel() puts together. The helpers read the project
 * and the document intake from the screen and the context they are given. The finished widget has
 * no parent yet, so the caller has to place it.
 */
#include "ui/project/ProjektTabInhalt.h"

#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/project/Abschnittstitel.h"
#include "ui/project/MeetingsListe.h"
#include "ui/project/ProjectDetail.h"
#include "ui/project/ProjektNotizen.h"
#include "ui/project/ProjektSlots.h"
#include "ui/project/WissensbasisSection.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace kx::ProjektTabInhalt {

namespace {

using Slot = ProjektSlots::Slot;

// Puts the parts below each other in the given order, without an outer margin. The layout makes
// each part a child of the new widget, so deleting the stack deletes its parts too.
QWidget* stapel(const std::vector<QWidget*>& teile, int abstand)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins({});
    layout->setSpacing(abstand);
    for (QWidget* teil : teile)
        layout->addWidget(teil);
    return w;
}

QWidget* trennlinie()
{
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setContentsMargins(0, Kit::space::small, 0, Kit::space::small);
    return linie;
}

QWidget* status(const ProjektKontext& k, ProjectDetail& screen)
{
    // planungAktiv and analysis are read only while the tab is being built, so it has to be built
    // again to show a change of either. With planning off and no analysis it holds the hint, the
    // decision log and the meetings; with both present, the roll-up and the evaluation stand above
    // those last two.
    const Project& p = screen.current();
    std::vector<QWidget*> teile;
    if (p.planungAktiv)
        teile.push_back(ProjektSlots::machen(Slot::statusRollup, k));
    if (p.analysis) {
        teile.push_back(ProjektSlots::machen(Slot::statusAuswertung, k));
    } else {
        // A free function has no tr() of its own, so the text is looked up in the translation
        // context of ProjectDetail.
        auto* hinweis = Kit::textLabel(ProjectDetail::tr("Noch keine KI-Auswertung — oben starten."), Kit::Text::body, nullptr);
        hinweis->setObjectName(QStringLiteral("keineAuswertung"));
        Kit::setTextRole(hinweis, Kit::Role::secondary);
        teile.push_back(hinweis);
    }
    teile.push_back(ProjektSlots::machen(Slot::entscheidungen, k));
    teile.push_back(new MeetingsListe(screen));
    return stapel(teile, Kit::space::row);
}

QWidget* team(const ProjektKontext& k)
{
    auto* titel = new Abschnittstitel(QStringLiteral("person.2.fill"), ProjectDetail::tr("Beteiligte"));
    // Each gap needs a divider of its own, since a widget can stand in only one place of a layout.
    return stapel({titel, ProjektSlots::machen(Slot::team, k), trennlinie(), ProjektSlots::machen(Slot::governance, k),
                   trennlinie(), ProjektSlots::machen(Slot::raci, k)},
                  Kit::space::medium);
}

// A drop onto the main column opens this tab, so the files it left out are
// named here too, not only on the Dokumente tab.
QLabel* importFehler(DokumentEingang* eingang)
{
    // The line is returned even without an intake, so wissen() can stack it without a check for
    // null.
    QLabel* zeile = FehlerZeile::neu(QStringLiteral("importFehler"));
    if (!eingang)
        return zeile;
    const auto melden = FehlerZeile::melder(zeile);
    // Shows an error that arose before this tab was built; the signal connected next brings only
    // later changes.
    melden(eingang->docError());
    // The label is the context object, so the connection ends with it and the lambda cannot write
    // to a deleted label. The intake it captures is the sender itself, hence alive whenever the
    // signal comes.
    QObject::connect(eingang, &DokumentEingang::docErrorChanged, zeile, [eingang, melden] { melden(eingang->docError()); });
    return zeile;
}

QWidget* wissen(const ProjektKontext& k, ProjectDetail& screen)
{
    return stapel({importFehler(k.dokumente), new WissensbasisSection(k.projectId, k.u.projects, k.u.onOpenAdresse),
                   ProjektSlots::machen(Slot::systemwissen, k), new ProjektNotizen(screen)},
                  Kit::space::row);
}

} // namespace

QWidget* bauen(ProjectTab tab, const ProjektKontext& k, ProjectDetail& screen)
{
    switch (tab) {
    case ProjectTab::uebersicht: return ProjektSlots::machen(Slot::uebersicht, k);
    case ProjectTab::pool: return ProjektSlots::machen(Slot::arbeitspool, k);
    case ProjectTab::board: return ProjektSlots::machen(Slot::board, k);
    case ProjectTab::sprints: return ProjektSlots::machen(Slot::sprints, k);
    case ProjectTab::fluss: return ProjektSlots::machen(Slot::fluss, k);
    case ProjectTab::zeitplan: return ProjektSlots::machen(Slot::zeitplan, k);
    case ProjectTab::budget: return ProjektSlots::machen(Slot::budget, k);
    case ProjectTab::auswertung: return ProjektSlots::machen(Slot::auswertung, k);
    case ProjectTab::regeln: return ProjektSlots::machen(Slot::regeln, k);
    case ProjectTab::status: return status(k, screen);
    case ProjectTab::team: return team(k);
    case ProjectTab::risiken: return ProjektSlots::machen(Slot::risiken, k);
    case ProjectTab::akten: return ProjektSlots::machen(Slot::dokumente, k);
    case ProjectTab::wissen: return wissen(k, screen);
    }
    // A value outside the enum gives an empty widget, not null as in ProjektSlots::machen(), so
    // the caller can place the result either way.
    return new QWidget;
}

} // namespace kx::ProjektTabInhalt
