/*
 * Shows the current title of one task in the side panel and keeps it in step with the project. The
 * constructor lays out the panel, ties the close button to the caller's callback and subscribes to
 * the project's observer. From then on each change signal runs the same lookup by task id, so the
 * widget stores no title of its own beyond the label's text.
 */
#include "ui/project/AufgabenInspektorPlatzhalter.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/project/ProjektBeobachter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

AufgabenInspektorPlatzhalter::AufgabenInspektorPlatzhalter(ProjectStore& projects, const QString& projectId,
                                                           const QUuid& aufgabeId, std::function<void()> onClose,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_beobachter(new ProjektBeobachter(projects, projectId, this))
    , m_aufgabeId(aufgabeId)
    , m_titel(Kit::textLabel(QString(), Kit::Text::headline, this))
    , m_schliessen(new QToolButton)
{
    setAccessibleName(tr("Aufgaben-Inspektor"));
    m_schliessen->setIcon(symbolIcon(QStringLiteral("xmark")));
    m_schliessen->setAutoRaise(true);
    m_schliessen->setToolTip(tr("Schließen"));
    m_schliessen->setAccessibleName(tr("Schließen"));
    // The callback is moved into the connection, so onClose must not be used after this. It has to
    // be callable, as an empty std::function throws when the click invokes it.
    connect(m_schliessen, &QToolButton::clicked, this, std::move(onClose));

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(m_titel, 1, Qt::AlignTop);
    kopf->addWidget(m_schliessen, 0, Qt::AlignTop);
    auto* hinweis = Kit::textLabel(tr("Der Aufgaben-Inspektor folgt in einer späteren Version."), Kit::Text::caption, this);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::panel));
    spalte->setSpacing(Kit::space::medium);
    spalte->addLayout(kopf);
    spalte->addWidget(hinweis);
    spalte->addStretch(1);
    connect(m_beobachter, &ProjektBeobachter::geaendert, this, &AufgabenInspektorPlatzhalter::folgen);
    folgen();
}

void AufgabenInspektorPlatzhalter::folgen()
{
    // The fallback stands both when there is no live project and when no task in it has the id, so
    // a task deleted under the open panel does not leave its old title behind.
    QString titel = tr("Aufgabe nicht gefunden");
    if (const Project* p = m_beobachter->live())
        for (const ProjektAufgabe& a : p->aufgaben)
            if (a.id == m_aufgabeId) {
                titel = a.titel;
                break;
            }
    // The signal speaks for the project, not for this task, so an unchanged title leaves the label
    // alone.
    if (m_titel->text() != titel)
        m_titel->setText(titel);
}

} // namespace kx
