/*
 * Builds and updates one user's row: names, three checkboxes and a password button above, the
 * person picker with a name-based proposal below. Data comes in through setBenutzer and
 * setZuordnung, which overwrite what is shown; wishes go out as signals, and a click alone leaves
 * m_benutzer as it is. The constructor creates the child widgets before it fills them, so both
 * setters can rely on their pointers being set. The person line starts out unlinked and gets its
 * content with the first setZuordnung.
 */
#include "ui/admin/BenutzerZeile.h"

#include "base/Isoliert.h"
#include "ui/admin/PersonPicker.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/kit/CheckboxLikeToggle.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Left inset of the person line in pixels, which sets it off as subordinate to the user row above.
constexpr int personEinzug = 34;

} // namespace

BenutzerZeile::BenutzerZeile(const ServerClient::BenutzerInfo& benutzer, bool istIch,
                             std::function<std::vector<Person>()> angebot, QWidget* parent)
    : QWidget(parent)
    , m_benutzer(benutzer)
    , m_istIch(istIch)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::small);
    spalte->addWidget(baueZeile());
    spalte->addWidget(bauePersonZeile(std::move(angebot)));
    // Needs both lines built first, since it writes into the labels and checkboxes they create.
    setBenutzer(benutzer);
}

// Ties a checkbox to one wire key: a requested change leaves as aendernGewuenscht with that key
// and the new value. The key is captured by value because the lambda outlives this call.
CheckboxLikeToggle* BenutzerZeile::schalter(const QString& label, const QString& schluessel, QWidget* parent)
{
    auto* s = new CheckboxLikeToggle(label, parent);
    connect(s, &CheckboxLikeToggle::wechselGewuenscht, this,
            [this, schluessel](bool neu) { Q_EMIT aendernGewuenscht(schluessel, neu); });
    return s;
}

QWidget* BenutzerZeile::baueZeile()
{
    auto* flaeche = new RundeFlaeche(0.4, Kit::radius::row, this);
    auto* row = new QHBoxLayout(flaeche);
    row->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    row->setSpacing(Kit::space::medium);
    m_symbol = new QLabel(flaeche);
    row->addWidget(m_symbol);

    auto* namen = new QVBoxLayout;
    namen->setSpacing(0);
    m_name = new GekuerzteZeile(flaeche);
    m_name->setFont(Kit::font(Kit::Text::body, font()));
    Kit::setTextRole(m_name, Kit::Role::primary);
    m_username = new GekuerzteZeile(flaeche);
    m_username->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_username, Kit::Role::secondary);
    namen->addWidget(m_name);
    namen->addWidget(m_username);
    // The stretch gives spare width to the names and keeps the checkboxes at the right edge.
    row->addLayout(namen, 1);

    // The labels are translated, the keys are not: they go out with the signal as they stand here,
    // so a renamed key changes what the listener receives.
    m_admin = schalter(tr("Admin"), QStringLiteral("ist_tenant_admin"), flaeche);
    m_anlage = schalter(tr("Projekt-Anlage"), QStringLiteral("darf_projekte_anlegen"), flaeche);
    m_aktiv = schalter(tr("aktiv"), QStringLiteral("aktiv"), flaeche);
    m_aktiv->setToolTip(tr("Abwählen sperrt die Anmeldung. Ein echtes Löschen gibt es bewusst nicht — es würde "
                           "Projekt-Mitgliedschaften und die Urheberangaben in der Historie ins Leere zeigen lassen."));
    for (QWidget* w : {static_cast<QWidget*>(m_admin), static_cast<QWidget*>(m_anlage), static_cast<QWidget*>(m_aktiv)})
        row->addWidget(w);

    m_passwort = new QToolButton(flaeche);
    m_passwort->setAutoRaise(true);
    m_passwort->setIcon(QIcon(symbolPixmap(QStringLiteral("key"), Kit::symbolPixels(13),
                                           Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    m_passwort->setToolTip(tr("Passwort zurücksetzen"));
    // The button shows only an icon, so a screen reader needs the name spelled out.
    m_passwort->setAccessibleName(tr("Passwort zurücksetzen"));
    connect(m_passwort, &QToolButton::clicked, this, &BenutzerZeile::passwortGewuenscht);
    row->addWidget(m_passwort);
    return flaeche;
}

QWidget* BenutzerZeile::bauePersonZeile(std::function<std::vector<Person>()> angebot)
{
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(personEinzug, 0, 0, Kit::space::small);
    row->setSpacing(Kit::space::row);
    const QFont klein = Kit::font(Kit::Text::caption2, font());
    auto* pfeil = new QLabel(w);
    pfeil->setPixmap(symbolPixmap(QStringLiteral("arrow.turn.down.right"), QFontMetrics(klein).height(),
                                  Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));
    row->addWidget(pfeil);
    auto* wort = ServerBlatt::textZeile(tr("Mitarbeiter"), Kit::Text::caption2, Kit::Role::secondary, w);
    wort->setWordWrap(false);
    row->addWidget(wort);
    // Made with its parent: moving hundreds of widgets to a new parent is slow.
    m_picker = new PersonPicker(std::move(angebot), w);
    m_picker->setFont(klein);
    row->addWidget(m_picker);
    // Passed on signal to signal: an empty id means the user chose to unlink.
    connect(m_picker, &PersonPicker::gewaehlt, this, &BenutzerZeile::zuordnen);

    m_vorschlagKnopf = new QPushButton(w);
    m_vorschlagKnopf->setFont(klein);
    // Push buttons in a dialog are auto-default, so without this the Enter key could assign the
    // proposed person.
    m_vorschlagKnopf->setAutoDefault(false);
    m_vorschlagKnopf->setToolTip(tr("Vorschlag aufgrund gleichen Namens — bitte prüfen."));
    m_vorschlagKnopf->hide();
    connect(m_vorschlagKnopf, &QPushButton::clicked, this, [this] {
        // The id is copied into the signal's optional argument, so a receiver may call
        // setZuordnung, which replaces m_vorschlag, while the signal is being delivered.
        if (m_vorschlag)
            Q_EMIT zuordnen(m_vorschlag->id);
    });
    row->addWidget(m_vorschlagKnopf);

    m_duBist = ServerBlatt::textZeile(tr("das bist du"), Kit::Text::caption2, Kit::Role::accent, w);
    m_duBist->setWordWrap(false);
    m_duBist->setVisible(m_istIch);
    row->addWidget(m_duBist);
    row->addStretch();
    return w;
}

void BenutzerZeile::setBenutzer(const ServerClient::BenutzerInfo& benutzer)
{
    m_benutzer = benutzer;
    const QFont headline = Kit::bold(font());
    QFont nameSchrift = headline;
    // An inactive user keeps the row but is struck through, with the symbol in the secondary
    // colour.
    nameSchrift.setStrikeOut(!benutzer.aktiv);
    m_name->setFont(nameSchrift);
    m_name->setVoll(ServerBlatt::anzeigeName(benutzer.name, benutzer.username));
    m_username->setVoll(benutzer.username);
    const QColor farbe = benutzer.aktiv ? Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.7)
                                        : Kit::colour(Kit::Role::secondary, palette());
    m_symbol->setPixmap(symbolPixmap(QStringLiteral("person.crop.circle.fill"), Kit::symbolPixels(20), farbe,
                                     devicePixelRatioF()));
    m_symbol->setProperty("aktiv", benutzer.aktiv);
    m_admin->setWert(benutzer.istTenantAdmin);
    m_anlage->setWert(benutzer.darfProjekteAnlegen);
    m_aktiv->setWert(benutzer.aktiv);
}

void BenutzerZeile::setZuordnung(const std::optional<Person>& verknuepft, const std::optional<Person>& vorschlag)
{
    m_picker->zeigen(verknuepft);
    // An existing link wins over a proposal: with both given, m_vorschlag becomes empty and the
    // button is hidden, so the click handler has nothing to emit.
    m_vorschlag = verknuepft ? std::nullopt : vorschlag;
    if (m_vorschlag)
        m_vorschlagKnopf->setText(Kit::woertlich(tr("„%1“?").arg(isoliert(m_vorschlag->name))));
    m_vorschlagKnopf->setVisible(m_vorschlag.has_value());
}

} // namespace kx
