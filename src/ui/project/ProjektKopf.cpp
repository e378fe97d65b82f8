#include "ui/project/ProjektKopf.h"

#include "model/ProjektWissen.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "model/TextMatch.h"
#include "stores/ProjectStore.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/project/ProjectDetail.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/project/TextAbgleich.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int kuerzelZeichen = 6;

QLineEdit* kuerzelFeldBauen()
{
    auto* feld = new QLineEdit;
    feld->setPlaceholderText(ProjektKopf::tr("KÜRZEL"));
    feld->setToolTip(ProjektKopf::tr("Projektkürzel — Präfix aller Kennungen (z. B. QLT-42). Änderung wirkt sofort auf "
                                     "alle Anzeigen."));
    feld->setAccessibleName(ProjektKopf::tr("Projektkürzel"));
    feld->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption))));
    feld->setAlignment(Qt::AlignCenter);
    feld->setFrame(false);
    // Its natural width: six wide characters (or the placeholder) and the padding.
    const QFontMetrics m(feld->font());
    const int breite = std::max(m.horizontalAdvance(QString(kuerzelZeichen, u'W')),
                                m.horizontalAdvance(feld->placeholderText()));
    feld->setFixedWidth(breite + 2 * 7 + 2 * Kit::space::small);
    feld->setTextMargins(7, 2, 7, 2);
    QPalette pal = feld->palette();
    pal.setColor(QPalette::Base, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::softFill));
    feld->setPalette(pal);
    return feld;
}

} // namespace

ProjektKopf::ProjektKopf(ProjectDetail& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_name(new GekuerztesFeld)
    , m_kuerzel(kuerzelFeldBauen())
    , m_zeile(Kit::textLabel(QString(), Kit::Text::body, this))
    , m_verlauf(new QPushButton(symbolIcon(QStringLiteral("clock.arrow.circlepath")), tr("Verlauf")))
{
    setObjectName(QStringLiteral("projektKopf"));
    m_name->setObjectName(QStringLiteral("projektName"));
    m_kuerzel->setObjectName(QStringLiteral("projektKuerzel"));
    m_zeile->setObjectName(QStringLiteral("projektZeile"));
    m_name->setPlaceholderText(tr("Projektname"));
    m_name->setAccessibleName(tr("Projektname"));
    m_name->setFrame(false);
    m_name->setFont(Kit::bold(Kit::font(Kit::Text::title2)));
    QPalette pal = m_name->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_name->setPalette(pal);
    Kit::setTextRole(m_zeile, Kit::Role::secondary);
    m_verlauf->setFont(Kit::font(Kit::Text::callout));
    m_verlauf->setToolTip(tr("Frühere Fassungen ansehen und wiederherstellen"));
    m_verlauf->setObjectName(QStringLiteral("verlaufKnopf"));

    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(m_kuerzel);
    // The line takes the free room, so it wraps only where the header is narrow.
    reihe->addWidget(m_zeile, 1);
    reihe->addWidget(m_verlauf);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(m_name);
    spalte->addLayout(reihe);

    connect(m_name, &QLineEdit::returnPressed, this, &ProjektKopf::saveName);
    connect(m_name, &QLineEdit::editingFinished, this, &ProjektKopf::nameUebernehmen);
    m_name->installEventFilter(this);
    connect(m_kuerzel, &QLineEdit::textEdited, this, &ProjektKopf::kuerzelGetippt);
    connect(m_verlauf, &QPushButton::clicked, &m_screen, &ProjectDetail::zeigeVerlauf);
    folgen();
}

void ProjektKopf::folgen()
{
    const Project& p = m_screen.current();
    // The field takes the stored name when shown first and at every change of
    // it, but never while the user is in it; otherwise the typed text stays.
    if (!m_nameGesetzt || p.name != m_gezeigterName) {
        m_nameGesetzt = true;
        m_gezeigterName = p.name;
        Eingabeschutz::zeige(m_name, p.name);
    }
    Eingabeschutz::zeige(m_kuerzel, p.kuerzel);
    const QString zeile = tr("Projekt · %n Meetings · seit %1", nullptr, int(m_screen.meetings().size()))
                              .arg(DateText().humanizedInSentence(p.createdAt, Clock::now()));
    if (m_zeile->text() != zeile)
        m_zeile->setText(zeile);
    m_verlauf->setVisible(m_screen.verlaufVerfuegbar());
}

QString ProjektKopf::eingegebenerName() const
{
    const QString entwurf = m_name->text();
    return TextMatch::horizontalGetrimmt(entwurf).isEmpty() ? tr("Projekt") : entwurf;
}

void ProjektKopf::saveName()
{
    const QString name = eingegebenerName();
    // Written on every Return, also unchanged: the project is marked for the sync again.
    if (!m_screen.umgebung().projects.aendernTeil(m_screen.projectId(), ProjektTeil::Kopf{}, [&](Kopfdaten& k) { ProjektWissen::nameSetzen(k, name); }))
        NichtUebernommen::melden(this, m_screen.umgebung().projects, m_screen.projectId());
    else
        Eingabeschutz::gespeichert(m_name);
}

void ProjektKopf::nameUebernehmen()
{
    // Focus gone or screen closing: only a changed name is written.
    const Project* p = m_screen.umgebung().projects.project(m_screen.projectId());
    if (!p)
        return;
    // A name only passed through, or stored with Return already, must not
    // store over a rename the store brought meanwhile.
    if (Eingabeschutz::getippt(m_name) && p->name != eingegebenerName())
        saveName();
    TextAbgleich::zeige(m_name, m_screen.current().name);
}

void ProjektKopf::abschliessen()
{
    nameUebernehmen();
    // The focus-out of a field on a screen being torn down must not reach the stores.
    m_name->disconnect(this);
    m_name->removeEventFilter(this);
}

bool ProjektKopf::eventFilter(QObject* objekt, QEvent* event)
{
    const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
                        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (objekt != m_name || !escape)
        return QWidget::eventFilter(objekt, event);
    // Escape with an edit pending belongs to the field, not to a shortcut of the window.
    const QString gespeichert = m_screen.current().name;
    if (event->type() == QEvent::ShortcutOverride) {
        if (m_name->text() != gespeichert)
            event->accept();
        return false;
    }
    TextAbgleich::zeige(m_name, gespeichert);
    return true;
}

void ProjektKopf::kuerzelGetippt(const QString& text)
{
    const QString code = Project::kuerzelAusEingabe(text);
    // An emptied code gets the name's suggestion from the renumbering of the write-back.
    if (!m_screen.umgebung().projects.aendernTeil(m_screen.projectId(), ProjektTeil::Kopf{}, [&](Kopfdaten& k) { ProjektWissen::kuerzelSetzen(k, code); }))
        NichtUebernommen::melden(this, m_screen.umgebung().projects, m_screen.projectId());
    // The field shows what is stored, also when the project is gone.
    TextAbgleich::zeige(m_kuerzel, m_screen.current().kuerzel);
}

} // namespace kx
