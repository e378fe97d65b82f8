/*
 * Shows a group of board entries outside the gate cards, either those of one kind or those without
 * a gate. Both constructors call bauen() for the shared header and content area and then fill the
 * content themselves. Whether m_art is set tells the two apart later: folgen() uses it to choose
 * the entries to pick from the project. Fold states are kept behind BoardAktionen under the
 * group's key, so the key has to be set before bauen() runs.
 */
#include "ui/board/GruppenAbschnitt.h"

#include "ui/board/EintragListe.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace kx {

namespace {

struct ArtTexte {
    QString titel;
    QString symbol;
    QString hinzufuegen;
};

// A free function has no tr() of its own; going through the class keeps these texts in its
// translation context. The empty result at the end is for values outside the enumeration.
ArtTexte artTexte(ProjektAufgabe::Art art)
{
    switch (art) {
    case ProjektAufgabe::Art::task:
        return {GruppenAbschnitt::tr("Aufgaben"), QStringLiteral("checklist"), GruppenAbschnitt::tr("Aufgabe hinzufügen")};
    case ProjektAufgabe::Art::milestone:
        return {GruppenAbschnitt::tr("Milestones"), QStringLiteral("flag.checkered"), GruppenAbschnitt::tr("Milestone hinzufügen")};
    case ProjektAufgabe::Art::topic:
        return {GruppenAbschnitt::tr("Topics"), QStringLiteral("circle.dashed"), GruppenAbschnitt::tr("Topic hinzufügen")};
    case ProjektAufgabe::Art::termin:
        return {GruppenAbschnitt::tr("Termine"), QStringLiteral("calendar"), GruppenAbschnitt::tr("Termin hinzufügen")};
    }
    return {};
}

// Takes the kind's text from its coding table and puts "art-" in front. The text is passed with
// its length, so it needs no terminating zero. A kind not in the table gives an empty key.
QString artKey(ProjektAufgabe::Art art)
{
    for (const auto& [wert, text] : EnumCoding<ProjektAufgabe::Art>::values)
        if (wert == art)
            return QStringLiteral("art-") + QString::fromUtf8(text.data(), qsizetype(text.size()));
    return {};
}

} // namespace

// bauen() creates the list without placing it, which lets the dash for an empty group go in above
// it here.
GruppenAbschnitt::GruppenAbschnitt(ProjektAufgabe::Art art, const BoardAktionen& aktionen, QWidget* parent)
    : QWidget(parent)
    , m_art(art)
    , m_aktionen(aktionen)
    , m_key(artKey(art))
{
    const ArtTexte t = artTexte(art);
    bauen(t.titel, t.symbol, Kit::Text::title3);
    m_leer = Kit::textLabel(QStringLiteral("—"), Kit::Text::body, nullptr);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_inhalt->layout()->addWidget(m_leer);
    m_inhalt->layout()->addWidget(m_liste);
    auto* chip = new AktionsChip(t.hinzufuegen, QStringLiteral("plus.circle"), Kit::Role::accent);
    chip->setObjectName(QStringLiteral("artHinzufuegen"));
    // Reading m_art without a check is fine because this button exists only in the constructor
    // that sets it. The new entry is requested without a gate.
    connect(chip, &AktionsChip::clicked, this, [this] { m_aktionen.hinzufuegen(*m_art, std::nullopt); });
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(chip);
    zeile->addStretch(1);
    // QLayout itself has no addLayout(); the cast holds because bauen() gives the content a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(m_inhalt->layout())->addLayout(zeile);
    setObjectName(m_key);
}

// m_art and m_leer stay unset here, and folgen() relies on that: it picks the entries without a
// gate and shows no dash.
GruppenAbschnitt::GruppenAbschnitt(const BoardAktionen& aktionen, QWidget* parent)
    : QWidget(parent)
    , m_aktionen(aktionen)
    , m_key(QStringLiteral("ohne-gate"))
{
    bauen(tr("Ohne Gate"), QStringLiteral("tray"), Kit::Text::headline);
    m_inhalt->layout()->addWidget(m_liste);
    setObjectName(m_key);
}

// Builds what both kinds of group share. The caller still has to add m_liste to the content
// layout, since its place there differs.
void GruppenAbschnitt::bauen(const QString& titel, const QString& symbol, Kit::Text stil)
{
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::row);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    m_chevron = new QToolButton;
    m_chevron->setAutoRaise(true);
    m_chevron->setFixedWidth(Kit::space::section + 4);
    m_chevron->setAccessibleName(tr("Auf- oder zuklappen"));
    // The default, unfolded, has to be the same as the one folgen() passes for this key.
    connect(m_chevron, &QToolButton::clicked, this, [this] { m_aktionen.umschalten(m_key, true); });
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap(symbol, 16, Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    auto* text = Kit::textLabel(titel, stil, nullptr);
    text->setFont(Kit::bold(text->font()));
    text->setWordWrap(false);
    m_offen = Kit::textLabel(QString(), Kit::Text::caption, nullptr);
    m_offen->setWordWrap(false);
    Kit::setTextRole(m_offen, Kit::Role::secondary);
    for (QWidget* w : std::initializer_list<QWidget*>{m_chevron, icon, text, m_offen})
        kopf->addWidget(w);
    kopf->addStretch(1);
    stapel->addLayout(kopf);
    m_inhalt = new QWidget;
    auto* inhalt = new QVBoxLayout(m_inhalt);
    inhalt->setContentsMargins({});
    inhalt->setSpacing(Kit::space::row);
    stapel->addWidget(m_inhalt);
    m_liste = m_aktionen.liste(m_key);
}

// Picks the group's entries from the record and refreshes header and list. Without a project the
// selection stays empty, which gives a count of 0. The count is updated for a folded group too, as
// its header remains visible.
void GruppenAbschnitt::folgen(const Project* projekt)
{
    Board::Eintraege eintraege;
    if (projekt)
        eintraege = m_art ? Board::derArt(*projekt, *m_art) : Board::ohneGate(*projekt);
    m_offen->setText(tr("%1 offen").arg(Board::offene(eintraege)));
    const bool offen = m_aktionen.offen(m_key, true);
    m_chevron->setIcon(QIcon(symbolPixmap(offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10,
                                          Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    m_inhalt->setVisible(offen);
    // The dash depends on there being no entries, not on the open count: a group that still has
    // entries shows none even at "0 offen".
    if (m_leer)
        m_leer->setVisible(eintraege.empty());
    // A folded list holds no rows, so it keeps no pointer into an old record.
    m_liste->setzen(offen ? eintraege : Board::Eintraege{}, m_aktionen.offen(QStringLiteral("done-") + m_key, false));
}

} // namespace kx
