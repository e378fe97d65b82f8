/*
 * Shows a project's governance text in an editor, writes edits back to the project store and
 * exports the text as Word or Markdown. The store holds the text: typing goes through schreiben
 * into it, and projectsChanged brings its state back through folgen. The template takes the same
 * way round, written to the store rather than into the editor. Writes the store does not take are
 * reported through NichtUebernommen. The project is looked up by its id for each action, since it
 * may have changed or gone since the last one.
 */
#include "ui/overview/GovernanceSection.h"

#include "documents/Docx.h"
#include "documents/Export.h"
#include "documents/ProjektExport.h"
#include "model/ProjektWissen.h"
#include "model/TextMatch.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/overview/UebersichtKit.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

GovernanceSection::GovernanceSection(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_editor(new QPlainTextEdit)
    , m_vorlage(UebersichtKit::vorlageKnopf())
    , m_exportFehler(FehlerZeile::neu(QStringLiteral("exportFehler")))
{
    setObjectName(QStringLiteral("governance"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);

    // The buttons break below the title where the column is narrow.
    auto* kopfZeile = new QWidget(this);
    auto* kopf = new FlowLayout(kopfZeile, Kit::space::medium);
    kopf->setZeileFuellen(true);
    kopf->addWidget(UebersichtKit::symbolText(QStringLiteral("building.columns"), tr("Governance"), Kit::Text::title3,
                                              Kit::Role::primary, true));
    // The entries run when chosen, so an export reads the project as it is then and not as it was
    // when the menu was built.
    m_export = UebersichtKit::exportMenue({
        {tr("Governance (Word)"), [this] { exportieren(QStringLiteral("governance.docx"), Format::word); }},
        {tr("Governance + RACI (Word)"), [this] { exportieren(QStringLiteral("governance-raci.docx"), Format::wordMitRaci); }},
        {tr("Governance (Markdown)"), [this] { exportieren(QStringLiteral("governance.md"), Format::markdown); }},
    });
    kopf->addWidget(m_export);
    connect(m_vorlage, &QPushButton::clicked, this, &GovernanceSection::vorlageGewaehlt);
    kopf->addWidget(m_vorlage);
    stapel->addWidget(kopfZeile);
    stapel->addWidget(m_exportFehler);
    stapel->addWidget(UebersichtKit::text(
        tr("Gremien, Entscheidungswege, Eskalation, Regeln. Wird von der KI-Auswertung aktualisiert. Struktur: ## Überschrift, - Aufzählung."),
        Kit::Text::caption, Kit::Role::secondary, true));

    m_editor->setObjectName(QStringLiteral("governanceText"));
    // Tab moves on to the next control instead of inserting a tab character, so keyboard users are
    // not held in the editor.
    m_editor->setTabChangesFocus(true);
    m_editor->setFont(Kit::font(Kit::Text::body));
    // The editor takes between 220 and 420 pixels of height; longer text scrolls inside it.
    m_editor->setMinimumHeight(220);
    m_editor->setMaximumHeight(420);
    stapel->addWidget(m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { schreiben(m_editor->toPlainText()); });
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &GovernanceSection::folgen);
    folgen();
}

// One text for both the button and outside callers. The adjacent literals join into a single
// string, so each line needs its own "\n", and "\n\n" leaves the blank line between sections.
QString GovernanceSection::standardVorlage()
{
    return QStringLiteral(
        "## Gremien\n"
        "- Lenkungsausschuss (LA): tagt monatlich; entscheidet über Budget, Scope, Meilensteine.\n"
        "- Projektleitung (PL): operative Steuerung, wöchentliches Statusmeeting.\n"
        "- Kernteam: Umsetzung, Daily/Weekly nach Bedarf.\n\n"
        "## Entscheidungswege\n"
        "- Fachliche Entscheidungen: Kernteam -> PL.\n"
        "- Scope-/Budget-Änderungen: PL -> Lenkungsausschuss.\n"
        "- Eskalation: Kernteam -> PL -> LA (max. 5 Arbeitstage je Stufe).\n\n"
        "## Berichtswesen\n"
        "- Wöchentlicher Statusbericht (Ampel, Fortschritt, Risiken) durch PL.\n"
        "- Meilenstein-Reviews im LA.\n\n"
        "## Änderungs- & Risikomanagement\n"
        "- Change Requests schriftlich an PL; Bewertung nach Aufwand/Nutzen/Risiko.\n"
        "- Risikoliste wird von PL gepflegt und im Statusbericht geführt.");
}

// The first sentence is the same in both cases; the second tells whether the old text can be
// brought back, so the flag must match the project's real state.
QString GovernanceSection::bestaetigungsText(bool verlauf)
{
    return tr("Der vorhandene Governance-Text wird durch die Standard-Vorlage ersetzt.") + u' '
        + (verlauf ? tr("Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.")
                   : tr("Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg."));
}

// A missing project shows as empty text, so the editor does not keep the text of one that is gone.
void GovernanceSection::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    const QString text = p ? p->governance : QString();
    Eingabeschutz::zeige(m_editor, text);
}

// Both conditions are needed: an account that is signed in now, and a server version on the
// project. Signed in but without that version, the confirmation still warns that the old text will
// be lost.
bool GovernanceSection::verlaufVerfuegbar() const
{
    const Project* p = m_u.projects.project(m_u.projectId);
    return p && m_u.sync.kontoAktuell().has_value() && p->serverVersion.has_value();
}

void GovernanceSection::vorlageGewaehlt()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;
    // Line breaks count as text: a text of empty lines asks first.
    if (!TextMatch::horizontalGetrimmt(p->governance).isEmpty()) {
        // Any answer but confirm leaves the text as it was. Blank text skips the question because
        // nothing would be lost.
        const auto antwort = ModalQuestion::ask(this, {.title = tr("Governance ersetzen?"),
                                                       .text = bestaetigungsText(verlaufVerfuegbar()),
                                                       .confirmText = tr("Durch Vorlage ersetzen"),
                                                       .destructive = true});
        if (antwort != ModalQuestion::Answer::confirm)
            return;
    }
    // The change goes by project id instead of through p, which was looked up before the question
    // was shown and may be out of date by now. The inner p is the store's project, not the outer
    // pointer.
    if (!m_u.projects.aendern(m_u.projectId, [](Project& p) { p.governance = standardVorlage(); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

// Runs on every textChanged of the editor. It changes just the Kopf part of the project, while the
// template goes through aendern on the whole project.
void GovernanceSection::schreiben(const QString& text)
{
    if (!m_u.projects.aendernTeil(m_u.projectId, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { return ProjektWissen::governanceSetzen(k, text); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

} // namespace kx

namespace kx {

void GovernanceSection::exportieren(const QString& dateiName, Format format)
{
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;
    // Markdown is text and is encoded as UTF-8 here; both Word formats come from one function as
    // finished bytes, and the flag adds the RACI part for wordMitRaci alone.
    const QByteArray inhalt = format == Format::markdown ? Export::governanceMarkdown(*p).toUtf8()
                                                         : Docx::governance(*p, format == Format::wordMitRaci);
    // Messages from the export go to the error line under the header, through the callback made
    // from m_exportFehler.
    ProjektExport::exportData(m_u.projectId, dateiName, inhalt, FehlerZeile::melder(m_exportFehler), m_u.ordnerZeigen);
}

} // namespace kx
