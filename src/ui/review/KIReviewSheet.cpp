/*
 * Drives a review sheet from its start row through the running note to the result. starten() sets
 * the flags, redraws through zeigen() and calls the subclass's laden(); that run asks
 * offenNachLauf() before it uses an answer and ends in beenden(). zeigen() rebuilds the content
 * area from the flags alone.
 */
#include "ui/review/KIReviewSheet.h"

#include "stores/ProjectStore.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MessageBar.h"
#include "ui/review/LaufHinweis.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

KIReviewSheet::KIReviewSheet(const Aufbau& aufbau, QString projectId, ProjectStore& projects, QWidget* parent)
    : SheetFrame(aufbau.symbol, aufbau.titel, parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_abbrechen(addAbbrechen())
    , m_uebernehmen(addBestaetigen(aufbau.bestaetigen))
{
    Kit::setBlattGroesse(*this, {aufbau.minimumBreite, 0}, aufbau.groesse);
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] {
        if (m_uebernehmen->isEnabled())
            anwenden();
    });
}

KIReviewSheet::~KIReviewSheet()
{
    m_abbruch.abbrechen();
}

const Project* KIReviewSheet::project() const
{
    return m_projects.project(m_projectId);
}

void KIReviewSheet::done(int ergebnis)
{
    // Set before the cancel, so a run that resumes because of it already finds the sheet closed.
    m_geschlossen = true;
    m_abbruch.abbrechen();
    SheetFrame::done(ergebnis);
}

void KIReviewSheet::starten()
{
    // The flag is never reset, so one sheet runs at most once.
    if (m_gestartet)
        return;
    m_gestartet = true;
    m_laedt = true;
    zeigen();
    // Comes last because laden() may reach beenden() before it returns.
    laden();
}

// On false, ladenBeendet() has already been emitted, so the caller just stops and does not call
// beenden().
bool KIReviewSheet::offenNachLauf()
{
    if (!m_geschlossen)
        return true;
    Q_EMIT ladenBeendet();
    return false;
}

void KIReviewSheet::beenden(std::optional<QString> fehler)
{
    if (fehler)
        m_fehler = std::move(fehler);
    m_laedt = false;
    zeigen();
    Q_EMIT ladenBeendet();
}

void KIReviewSheet::zeigen()
{
    // The start button may be the sender of this call: the old area goes later.
    if (m_bereich) {
        m_bereich->hide();
        m_bereich->deleteLater();
    }
    m_bereich = nullptr;
    m_start = nullptr;
    if (!m_gestartet) {
        m_start = startBereich();
        m_bereich = m_start;
    } else if (m_laedt) {
        m_bereich = new LaufHinweis(laufText());
    } else {
        m_bereich = ergebnisBereich();
    }
    if (m_bereich) {
        inhalt()->insertWidget(0, m_bereich);
        m_bereich->show();
    }
    if (m_fehler)
        meldung()->showMessage(MessageBar::Kind::error, *m_fehler);
    else
        meldung()->clear();
    knoepfeFolgen();
    // Return starts the run while its row shows; there is nothing to confirm yet.
    m_uebernehmen->setDefault(!m_start);
}

} // namespace kx
