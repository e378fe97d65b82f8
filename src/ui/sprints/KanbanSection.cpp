/*
 * Builds the board of one project once and afterwards only refreshes it. folgen() fetches the
 * shared record and passes it on to the figures, the warning and the columns. Changes by the user
 * run the other way, from a card's status menu or a limit field through aendern() into the store,
 * and reach the screen when the observer calls folgen() again. The card lists hold bare pointers
 * into the record, so m_projekt must keep it alive as long as they show it.
 */
#include "ui/sprints/KanbanSection.h"

#include "model/ProjektPlanung.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/sprints/KachelReihe.h"
#include "ui/sprints/KanbanFluss.h"
#include "ui/sprints/KanbanSpalte.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace kx {

KanbanSection::KanbanSection(ProjectStore& projects, QString projectId, std::function<void(const QUuid&)> onOpenTask,
                             std::vector<ProjektAufgabe::Status> spalten, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_onOpenTask(std::move(onOpenTask))
    , m_spaltenFolge(std::move(spalten))
{
    setObjectName(QStringLiteral("fluss"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    m_nichtGefunden = new QLabel(tr("Projekt nicht gefunden."));
    Kit::setTextRole(m_nichtGefunden, Kit::Role::secondary);
    stapel->addWidget(m_nichtGefunden);
    m_inhalt = new QWidget;
    auto* inhalt = new QVBoxLayout(m_inhalt);
    inhalt->setContentsMargins({});
    inhalt->setSpacing(Kit::space::section);
    inhalt->addWidget(flussKarte());
    inhalt->addWidget(boardKarte());
    stapel->addWidget(m_inhalt);
    stapel->addStretch(1);

    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // The first fill comes after both cards are built, because folgen() uses the tiles, the
    // warning, the board and the columns without checking that they exist.
    folgen();
}

KanbanSection::~KanbanSection() = default;

QWidget* KanbanSection::flussKarte()
{
    auto* karte = new SectionCard(tr("Fluss"), QStringLiteral("rectangle.split.3x1"));
    m_kacheln = new KachelReihe;
    karte->inhalt()->addWidget(m_kacheln);
    m_warnung = new QWidget;
    auto* zeile = new QHBoxLayout(m_warnung);
    zeile->setContentsMargins({});
    zeile->setSpacing(Kit::space::small);
    auto* dreieck = new QLabel;
    dreieck->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), 14, Kit::colour(Kit::Role::orange, palette()),
                                    devicePixelRatioF()));
    m_warnText = new QLabel;
    m_warnText->setTextFormat(Qt::PlainText);
    // Many full columns make a long line; it wraps rather than widening the tab.
    m_warnText->setWordWrap(true);
    Kit::setTextRole(m_warnText, Kit::Role::orange);
    zeile->addWidget(dreieck, 0, Qt::AlignTop);
    zeile->addWidget(m_warnText, 1);
    karte->inhalt()->addWidget(m_warnung);
    return karte;
}

QWidget* KanbanSection::boardKarte()
{
    auto* karte = new SectionCard(tr("Board"), QStringLiteral("rectangle.split.3x1.fill"));
    m_reihe = new QWidget;
    auto* reihe = new QHBoxLayout(m_reihe);
    reihe->setContentsMargins({});
    reihe->setSpacing(10);
    AufgabenListe::Aktionen karten{
        .oeffnen = [this](const QUuid& id) { m_onOpenTask(id); },
        .status = [this](const QUuid& id,
                         ProjektAufgabe::Status s) { aendern([&](Project& p) { ProjektPlanung::statusSetzen(p, id, s); }); },
        .zuordnen = {},
    };
    const auto limitSetzen = [this](ProjektAufgabe::Status s, std::optional<qint64> wert) {
        aendern([&](Project& p) { KanbanFluss::setLimit(p, s, wert); });
    };
    for (const ProjektAufgabe::Status s : m_spaltenFolge) {
        auto* spalte = new KanbanSpalte(s, karten, limitSetzen);
        m_spalten.push_back(spalte);
        // The layout makes the column a child of m_reihe, which owns it from then on; m_spalten
        // only points to it. Aligned to the top, a short column keeps its own height instead of
        // stretching to that of the tallest.
        reihe->addWidget(spalte, 0, Qt::AlignTop);
    }
    reihe->addStretch(1);
    // The row scrolls sideways; the page scrolls down the tallest column.
    m_board = new QScrollArea;
    m_board->setFrameShape(QFrame::NoFrame);
    m_board->setWidgetResizable(true);
    m_board->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own, where no ring shows: the card lists scroll it to their row.
    m_board->setFocusPolicy(Qt::NoFocus);
    m_board->setWidget(m_reihe);
    m_board->viewport()->setAutoFillBackground(false);
    // setWidget() turns the background fill of its widget on, so this has to come after it. Set
    // earlier, it would be undone and the row would cover the card behind it.
    m_reihe->setAutoFillBackground(false);
    karte->inhalt()->addWidget(m_board);
    return karte;
}

void KanbanSection::aendern(const std::function<void(Project&)>& aenderung)
{
    // On success nothing is redrawn here: the change comes back through the observer and folgen().
    if (m_projects.aendern(m_projectId, [&](Project& p) { aenderung(p); }))
        return;
    // The stored state is what the screen shows already, but for the field
    // still held for the user: it says why its value was not taken.
    NichtUebernommen::melden(this, m_projects, m_projectId);
}


void KanbanSection::folgen()
{
    // The previous record is held until this function ends. The lists still point into it until
    // setzen() gives them new rows, and replacing m_projekt alone could free the tasks under them.
    const RecordList<Project>::Ptr alt = m_projekt;
    m_projekt = m_projects.geteilt(m_projectId);
    const Project* p = m_projekt.get();
    m_nichtGefunden->setVisible(!p);
    m_inhalt->setVisible(p);
    // Without a project m_projekt is null and keeps no tasks alive, so the lists are emptied
    // before the old record goes. The tiles and the warning keep their last values, hidden along
    // with m_inhalt.
    if (!p) {
        for (KanbanSpalte* s : m_spalten)
            s->liste()->setzen({});
        return;
    }
    // The titles are the same on each call and each tile has a note, so KachelReihe keeps the
    // three widgets and changes only their figures.
    m_kacheln->setzen({
        {tr("In Arbeit"), QString::number(KanbanFluss::inArbeit(*p)), tr("offene Karten")},
        {tr("Fertig"), QString::number(KanbanFluss::fertig(*p)), tr("abgenommen")},
        {tr("Ø Durchlaufzeit"), KanbanFluss::durchlaufText(*p), tr("Anlage → Abnahme")},
    });
    const QStringList ueber = KanbanFluss::ueberlaufen(*p, m_spaltenFolge);
    m_warnung->setVisible(!ueber.isEmpty());
    m_warnText->setText(ueber.isEmpty() ? QString() : tr("WIP-Limit überschritten: ") + ueber.join(QStringLiteral(", ")));
    for (KanbanSpalte* s : m_spalten) {
        s->folgen(*p);
        // The row keeps each column's size until the column says it changed.
        s->updateGeometry();
    }
    // This comes after the columns are filled, since the row's size hint depends on their cards.
    // Room for the sideways scroll bar is added even while it is not needed: a row of 400 and a
    // bar of 15 give 415, so the bar never covers the lowest cards.
    m_board->setFixedHeight(m_reihe->sizeHint().height() + m_board->horizontalScrollBar()->sizeHint().height());
}

QString KanbanSection::warnung() const
{
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false while
    // the page around it is not shown, and the warning would then seem to be missing.
    return m_warnung->isHidden() ? QString() : m_warnText->text();
}

KanbanSpalte* KanbanSection::spalte(ProjektAufgabe::Status status) const
{
    // Compares status() of each column in turn; a status that was not in the list given to the
    // constructor yields null.
    const auto it = std::ranges::find(m_spalten, status, &KanbanSpalte::status);
    return it != m_spalten.end() ? *it : nullptr;
}

bool KanbanSection::nichtGefunden() const
{
    return !m_nichtGefunden->isHidden();
}

} // namespace kx
