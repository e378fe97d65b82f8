/*
 * Ties a plain-text editor to one field of the project in the store, in both directions. Typing
 * fires textChanged, which goes through schreiben() into the project's head data; the store's
 * projectsChanged comes back through folgen(), which refreshes the editor and the warning. The
 * stored text is the one that counts, with no save button in between. The project is looked up by
 * its id on each pass, so no pointer to it is kept.
 */
#include "ui/overview/SystemwissenSection.h"

#include "ai/Geheimnisverdacht.h"
#include "model/ProjektWissen.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/overview/UebersichtKit.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kx {

SystemwissenSection::SystemwissenSection(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_editor(new QPlainTextEdit)
    , m_dorthin(new QPushButton(tr("Dorthin")))
{
    setObjectName(QStringLiteral("systemwissen"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);
    stapel->addWidget(UebersichtKit::symbolText(QStringLiteral("brain.head.profile"), tr("Systemwissen"), Kit::Text::title3,
                                                Kit::Role::primary, true));
    stapel->addWidget(UebersichtKit::text(tr("Fachlicher Kontext, Rahmenbedingungen, Systemlandschaft – die KI nutzt das als "
                                             "verbindliche Grundlage."),
                                          Kit::Text::caption, Kit::Role::secondary, true));
    m_editor->setObjectName(QStringLiteral("systemwissenText"));
    // Tab moves on to the next control instead of putting a tab character into the text, so
    // keyboard users can leave the editor.
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(tr("Systemwissen"));
    m_editor->setFont(Kit::font(Kit::Text::body));
    m_editor->setMinimumHeight(100);
    m_editor->setMaximumHeight(260);
    stapel->addWidget(m_editor);

    // Symbol and a text that wraps over the whole width.
    m_warnung = new QWidget;
    m_warnung->setObjectName(QStringLiteral("systemwissenWarnung"));
    auto* warnReihe = new QHBoxLayout(m_warnung);
    warnReihe->setContentsMargins({});
    warnReihe->setSpacing(Kit::space::row);
    warnReihe->addWidget(UebersichtKit::symbol(QStringLiteral("exclamationmark.shield"), Kit::Text::caption, Kit::Role::orange), 0, Qt::AlignTop);
    warnReihe->addWidget(UebersichtKit::text(tr("Sieht nach Zugangsdaten aus. Dieser Text geht an die KI — bitte nur Zugangshinweise "
                                                "hinterlegen, etwa „SSO“ oder „siehe Passwortmanager“."),
                                             Kit::Text::caption, Kit::Role::orange, true),
                         1);
    stapel->addWidget(m_warnung);

    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::row);
    reihe->addWidget(UebersichtKit::symbol(QStringLiteral("folder"), Kit::Text::caption, Kit::Role::secondary));
    reihe->addWidget(UebersichtKit::text(tr("Erzeugte und angehängte Dokumente liegen im Reiter „Dokumente“."), Kit::Text::caption,
                                         Kit::Role::secondary, true),
                     1);
    m_dorthin->setObjectName(QStringLiteral("dorthin"));
    m_dorthin->setFlat(true);
    Kit::setTextRole(m_dorthin, Kit::Role::accent);
    connect(m_dorthin, &QPushButton::clicked, this, [this] {
        // The action is optional: an empty std::function would throw when called.
        if (m_u.onWechselTab)
            m_u.onWechselTab(ProjectTab::akten);
    });
    reihe->addWidget(m_dorthin);
    reihe->addStretch();
    stapel->addLayout(reihe);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { schreiben(m_editor->toPlainText()); });
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &SystemwissenSection::folgen);
    // The first fill needs both the editor and m_warnung, which is only created in the body above,
    // so it comes last.
    folgen();
}

// Reads the stored text anew on each projectsChanged. When the project is gone, the editor is
// given an empty text and the warning is judged by that.
void SystemwissenSection::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    const QString text = p ? p->systemwissen : QString();
    // Only a different stored text is taken, so the echo of a keystroke keeps cursor and undo.
    Eingabeschutz::zeige(m_editor, text);
    // From the stored text: it comes and goes while the user types.
    m_warnung->setVisible(Geheimnisverdacht::imText(text));
}

void SystemwissenSection::schreiben(const QString& text)
{
    // Only the head part of the project is named as the one to change, and the lambda passes on
    // what systemwissenSetzen() returns. When aendernTeil() returns false, NichtUebernommen gets
    // the store and the id to report it.
    if (!m_u.projects.aendernTeil(m_u.projectId, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { return ProjektWissen::systemwissenSetzen(k, text); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

} // namespace kx
