/*
 * Keeps a plain text field and the notes of one project in step in both directions. Typing goes
 * through geaendert(), which writes the text into the project's head data; folgen() brings the
 * stored text back into the field when the observer reports a change. The two would otherwise
 * answer each other, so geaendert() first compares the field with the project and stops when they
 * agree.
 */
#include "ui/project/ProjektNotizen.h"

#include "model/ProjektWissen.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kit.h"
#include "ui/project/Abschnittstitel.h"
#include "ui/project/ProjectDetail.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/NichtUebernommen.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int editorHoeheMin = 60;
constexpr int editorHoehe = 140;

} // namespace

ProjektNotizen::ProjektNotizen(ProjectDetail& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_beobachter(Beobachter::projekt(screen.umgebung().projects, screen.projectId(), this, [this] { folgen(); }))
    , m_editor(new QPlainTextEdit)
{
    m_editor->setAccessibleName(tr("Projekt-Notizen"));
    // Tab moves on to the next widget here instead of putting a tab character into the notes.
    m_editor->setTabChangesFocus(true);
    // Without it an empty field reads as a grey box nobody would type into.
    m_editor->setPlaceholderText(tr("Notizen zum Projekt: Absprachen, offene Punkte, Merkposten …"));
    m_editor->setMinimumHeight(editorHoeheMin);
    m_editor->setFixedHeight(editorHoehe);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->document()->setDocumentMargin(Kit::space::row);
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::softFill));
    m_editor->setPalette(pal);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::small);
    spalte->addWidget(new Abschnittstitel(QStringLiteral("note.text"), tr("Projekt-Notizen")));
    spalte->addWidget(m_editor);
    // The field is filled before textChanged is connected, so the first fill does not pass through
    // geaendert() as if the user had typed it.
    folgen();
    connect(m_editor, &QPlainTextEdit::textChanged, this, &ProjektNotizen::geaendert);
}

void ProjektNotizen::folgen()
{
    Eingabeschutz::zeige(m_editor, m_screen.current().notes);
}

void ProjektNotizen::geaendert()
{
    const QString text = m_editor->toPlainText();
    if (text == m_screen.current().notes)
        return; // the echo of a text taken over from the store
    // Only the head part of the project is changed; when the store does not take the change, the
    // user is told.
    if (!m_screen.umgebung().projects.aendernTeil(m_screen.projectId(), ProjektTeil::Kopf{}, [&](Kopfdaten& k) { ProjektWissen::notizenSetzen(k, text); }))
        NichtUebernommen::melden(this, m_screen.umgebung().projects, m_screen.projectId());
}

} // namespace kx
