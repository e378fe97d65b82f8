/*
 * Frames the document register with a heading, a line of totals, a button for adding files, and a
 * line each for confirmations and errors. The lines have three sources, each with its own follower
 * method: the stored project, the register's hint and the error kept in the inbox. A notification
 * only says that something changed; the follower then reads the current value. Picked files go to
 * the same inbox that the register works with.
 */
#include "ui/overview/AktenplanSection.h"

#include "base/ZahlText.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/UebersichtKit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

AktenplanSection::AktenplanSection(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_eingang(eingang)
{
    setObjectName(QStringLiteral("aktenplan"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::medium);
    stapel->addWidget(UebersichtKit::symbolText(QStringLiteral("folder"), tr("Dokumente"), Kit::Text::title3, Kit::Role::primary, true));
    stapel->addWidget(UebersichtKit::text(tr("Alle Dokumente dieses Projekts, nach Kategorie. Erzeugte Dokumente kommen automatisch "
                                             "hierher; angehängte Quellen sind zusätzlich Grundlage für die KI."),
                                          Kit::Text::caption, Kit::Role::secondary, true));
    m_register = new QVBoxLayout;
    m_register->setContentsMargins({});
    stapel->addLayout(m_register);
    // Passes m_u, since the parameter umgebung has already been moved from. The layout makes the
    // register a child of this widget.
    m_akten = new AktenRegister(m_u, m_eingang);
    m_register->addWidget(m_akten);
    m_eingebettet = UebersichtKit::text(QString(), Kit::Text::caption2, Kit::Role::tertiary);
    m_eingebettet->setObjectName(QStringLiteral("eingebettet"));
    stapel->addWidget(m_eingebettet);

    m_hinzufuegen = new QPushButton(symbolIcon(QStringLiteral("paperclip")), tr("Dokument hinzufügen (PDF, Word, Text, Markdown)"));
    m_hinzufuegen->setObjectName(QStringLiteral("dokumentHinzufuegen"));
    m_hinzufuegen->setFlat(true);
    connect(m_hinzufuegen, &QPushButton::clicked, this, &AktenplanSection::pickerOeffnen);
    // The hint goes under the button in a narrow column.
    auto* hinzuZeile = new QWidget;
    auto* hinzu = new FlowLayout(hinzuZeile, Kit::space::large);
    hinzu->setContentsMargins({});
    hinzu->addWidget(m_hinzufuegen);
    hinzu->addWidget(UebersichtKit::text(tr("… oder Dateien direkt auf einen Ordner ziehen"), Kit::Text::caption, Kit::Role::secondary));
    stapel->addWidget(hinzuZeile);

    // Symbol and text share one widget, so hiding it removes the whole line and leaves no lone
    // check mark.
    m_hinweisZeile = new QWidget;
    auto* hinweis = new QHBoxLayout(m_hinweisZeile);
    hinweis->setContentsMargins({});
    hinweis->setSpacing(Kit::space::small);
    hinweis->addWidget(UebersichtKit::symbol(QStringLiteral("checkmark.circle.fill"), Kit::Text::caption, Kit::Role::green));
    m_hinweis = UebersichtKit::text(QString(), Kit::Text::caption, Kit::Role::green, true);
    m_hinweis->setObjectName(QStringLiteral("hinweis"));
    hinweis->addWidget(m_hinweis, 1);
    stapel->addWidget(m_hinweisZeile);

    m_fehler = UebersichtKit::text(QString(), Kit::Text::caption, Kit::Role::red, true);
    m_fehler->setObjectName(QStringLiteral("docError"));
    stapel->addWidget(m_fehler);

    connect(&m_eingang, &DokumentEingang::docErrorChanged, this, &AktenplanSection::fehlerFolgen);
    connect(m_akten, &AktenRegister::hinweisChanged, this, &AktenplanSection::hinweisFolgen);
    // The returned observer is not kept, unlike in AktenRegister, because nothing here asks it
    // about a pending change.
    Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { folgen(); });
    // The connections above report only later changes, so each line is brought to the present
    // state once by hand.
    folgen();
    fehlerFolgen();
    hinweisFolgen();
}

// QFileDialog reads the patterns from the parentheses, separated by spaces. They are inserted
// after tr(), so a translation can change the label but not the file types.
QString AktenplanSection::dokumentFilter()
{
    return tr("Dokumente (%1)").arg(QStringLiteral("*.pdf *.txt *.text *.rtf *.csv *.json *.eml *.md *.docx"));
}

void AktenplanSection::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    // Hidden both without a project and with one that has no documents, so a count of zero is not
    // shown.
    m_eingebettet->setVisible(p && !p->dokumente.empty());
    if (!p)
        return;
    const auto anzahl = p->dokumente.size();
    // Counts all documents of the project, whether in a folder or not. One document has a text of
    // its own; three give "3 Dokumente", followed by their embedded size.
    m_eingebettet->setText((anzahl == 1 ? tr("1 Dokument") : tr("%1 Dokumente").arg(anzahl))
                           + tr(" · %1 eingebettet, wandern mit jedem Sync mit").arg(ZahlText::ganzeKilobytes(p->eingebetteteBytes())));
}

void AktenplanSection::hinweisFolgen()
{
    m_hinweis->setText(m_akten->hinweis().value_or(QString()));
    // Visibility depends on whether a hint is set, not on its text. The empty string above merely
    // clears the label while the line is hidden.
    m_hinweisZeile->setVisible(m_akten->hinweis().has_value());
}

// Follows the inbox, so errors the register reports through setFehler() appear in this line too.
void AktenplanSection::fehlerFolgen()
{
    m_fehler->setText(m_eingang.docError().value_or(QString()));
    m_fehler->setVisible(m_eingang.docError().has_value());
}

void AktenplanSection::pickerOeffnen()
{
    // A further click while the dialog is open brings it to the front instead of opening a second
    // one.
    if (m_picker) {
        m_picker->raise();
        return;
    }
    auto* picker = new QFileDialog(this, tr("Dokument hinzufügen"));
    picker->setObjectName(QStringLiteral("dokumentPicker"));
    // The dialog outlives this method, so it is created on the heap and deletes itself on closing.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setFileMode(QFileDialog::ExistingFiles);
    picker->setAcceptMode(QFileDialog::AcceptOpen);
    picker->setNameFilter(dokumentFilter());
    // A cancelled picker hands nothing on.
    connect(picker, &QFileDialog::filesSelected, this, [this](const QStringList& pfade) { m_eingang.importierenPfade(pfade); });
    m_picker = picker;
    // open() returns at once, unlike exec(), so the chosen files arrive through the signal
    // connected above, which has to be in place before.
    picker->open();
}

} // namespace kx
