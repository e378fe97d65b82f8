/*
 * Builds the panel from which a time run starts and keeps it in step with the project store, the
 * person store and the signed-in account. The constructor makes the widgets once; after that
 * aufbauen() settles which parts show and hands the list its project ids, and zeigeWahl() brings
 * rows and button in line with the chosen id. A row reports a click or Space as a signal, which
 * toggles the choice. starten() hands the project to the tracker, remembers it for the next
 * preselection and empties the choice.
 */
#include "ui/time/ZeitStartView.h"

#include "base/ZahlText.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/ZeitTracker.h"
#include "time/Zeitbuchung.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/time/ZeitSymbol.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/time/ZeitHinweis.h"
#include "ui/kit/ZeilenListe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace kx {

namespace {

// Case and accents do not count, and no locale decides.
QString gefaltet(const QString& text)
{
    // Decomposition splits an accented letter into base letter and mark, and the loop drops the
    // marks: "BÜRO" folds to "büro", its ü becomes u plus a separate diaeresis, and "buro"
    // remains. Name and search text must both pass through here to match.
    const QString zerlegt = text.toCaseFolded().normalized(QString::NormalizationForm_D);
    QString ohne;
    ohne.reserve(zerlegt.size());
    for (const QChar c : zerlegt)
        if (c.category() != QChar::Mark_NonSpacing)
            ohne.append(c);
    return ohne;
}

} // namespace

// Members are initialised in the order of the header, so m_inhalt exists before the widgets that
// take it as parent. The cast to ZeitProjektRow holds because machZeile() builds nothing else.
ZeitStartView::ZeitStartView(ZeitUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(umgebung)
    , m_leer(Kit::textLabel(tr("Keine Projekte vorhanden."), Kit::Text::callout, this))
    , m_inhalt(new QWidget(this))
    , m_suche(new QLineEdit(m_inhalt))
    , m_liste(new ZeilenListe([this](const QString& id) { return machZeile(id); },
                              [this](QWidget* zeile, const QString&) { zeileZeigen(static_cast<ZeitProjektRow*>(zeile)); },
                              m_inhalt))
    , m_keinTreffer(Kit::textLabel(tr("Kein Treffer."), Kit::Text::caption, m_inhalt))
    , m_start(new QPushButton(m_inhalt))
    , m_weg(Kit::textLabel(tr("Das gewählte Projekt gibt es nicht mehr, es wurde gelöscht. Wähle ein anderes."),
                           Kit::Text::caption, m_inhalt))
    , m_personBlock(new QWidget(this))
{
    m_suche->setObjectName(QStringLiteral("suchfeld"));
    m_start->setObjectName(QStringLiteral("startKnopf"));
    m_personBlock->setObjectName(QStringLiteral("personHinweis"));
    m_leer->setObjectName(QStringLiteral("leerText"));
    m_keinTreffer->setObjectName(QStringLiteral("keinTreffer"));
    m_weg->setObjectName(QStringLiteral("projektWeg"));
    m_weg->setWordWrap(true);
    Kit::setTextRole(m_weg, Kit::Role::orange);
    m_weg->hide();
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    kopf->addWidget(ZeitSymbol::label(QStringLiteral("stopwatch"), Kit::Role::secondary, 13, this));
    auto* titel = new QLabel(tr("Zeit erfassen"), this);
    titel->setFont(Kit::font(Kit::Text::headline, font()));
    kopf->addWidget(titel);
    kopf->addStretch(1);
    auto* nichts = new QLabel(tr("nichts läuft"), this);
    nichts->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(nichts, Kit::Role::tertiary);
    kopf->addWidget(nichts);

    Kit::setTextRole(m_leer, Kit::Role::secondary);
    Kit::setTextRole(m_keinTreffer, Kit::Role::secondary);
    m_suche->setPlaceholderText(tr("Projekt suchen …"));
    m_suche->setClearButtonEnabled(true);
    // At most eight rows: all are built.
    m_liste->setObjectName(QStringLiteral("projekte"));
    m_liste->setAlleBauen();
    m_liste->setAbstand(Kit::space::tiny);
    m_start->setIcon(symbolIcon(QStringLiteral("play.fill")));
    m_start->setMinimumHeight(30);
    Kit::setProminent(m_start);
    m_start->setDefault(true);
    m_start->setAutoDefault(true);

    auto* inhalt = new QVBoxLayout(m_inhalt);
    inhalt->setContentsMargins(0, 0, 0, 0);
    inhalt->setSpacing(Kit::space::medium);
    inhalt->addWidget(m_suche);
    inhalt->addWidget(m_liste);
    inhalt->addWidget(m_keinTreffer);
    inhalt->addSpacing(Kit::space::tiny);
    inhalt->addWidget(m_start);
    inhalt->addWidget(m_weg);

    auto* person = new QVBoxLayout(m_personBlock);
    person->setContentsMargins(0, 0, 0, 0);
    person->setSpacing(Kit::space::row);
    person->addWidget(new ZeitHinweis(QStringLiteral("person.crop.circle.badge.exclamationmark"),
                                      tr("Kein Mitarbeiter zugeordnet — erfasste Zeit bekommt keinen Namen."), true,
                                      m_personBlock));
    auto* verwalten = new AktionsChip(tr("Benutzer verwalten"), QStringLiteral("gearshape"), Kit::Role::accent, true,
                                      m_personBlock);
    verwalten->setObjectName(QStringLiteral("benutzerVerwalten"));
    person->addWidget(verwalten, 0, Qt::AlignLeft);
    connect(verwalten, &AktionsChip::clicked, this, &ZeitStartView::einstellungenGewuenscht);

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(0, 0, 0, 0);
    stapel->setSpacing(Kit::space::medium);
    stapel->addLayout(kopf);
    stapel->addWidget(m_leer);
    stapel->addWidget(m_inhalt);
    stapel->addWidget(m_personBlock);

    connect(m_suche, &QLineEdit::textChanged, this, &ZeitStartView::aufbauen);
    connect(m_suche, &QLineEdit::returnPressed, this, &ZeitStartView::starten);
    connect(m_start, &QPushButton::clicked, this, &ZeitStartView::starten);
    connect(&m_u.projekte, &ProjectStore::projectsChanged, this, &ZeitStartView::aufbauen);
    connect(&m_u.projekte, &Store::geladen, this, &ZeitStartView::aufbauen);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &ZeitStartView::aufbauen);
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, &ZeitStartView::aufbauen);
    // The choice comes first, so that the rows built by aufbauen() already carry the right mark
    // and the button its text.
    vorwaehlen();
    aufbauen();
}

// Choosing again on show matters after a start: starten() has emptied the choice and stored the
// project, so the panel comes back with that project chosen. A choice still standing is kept. The
// list needs no rebuild here, as the store signals keep it current.
void ZeitStartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    vorwaehlen();
    zeigeWahl();
}

void ZeitStartView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // On a row the keyboard is on, Return starts that row's project, not one chosen before.
        if (auto* zeile = qobject_cast<ZeitProjektRow*>(focusWidget()))
            waehle(zeile->projektId());
        // waehle() above has already enabled the button through zeigeWahl(), so this also passes
        // for a row that was focused but not chosen. With no choice the key goes on to the base
        // class.
        if (m_start->isEnabled()) {
            starten();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ZeitStartView::vorwaehlen()
{
    if (m_gewaehlt)
        return;
    m_gewaehlt = m_u.zuletztProjekt();
}

// Returns the first five projects without a search text, or up to eight matches with one: of
// twelve projects with ten hits, eight are listed. The pointers lead into the store's list and
// must be used before that list changes.
std::vector<const Project*> ZeitStartView::gefilterteProjekte() const
{
    const auto alle = m_u.neuesteZuerst();
    // A field on its way out (it waits for the user to leave) filters no longer.
    const QString suche = m_suche->isHidden() ? QString() : TextMatch::horizontalGetrimmt(m_suche->text());
    if (suche.isEmpty())
        return {alle.begin(), alle.begin() + std::min<std::ptrdiff_t>(ohneSuche, std::ssize(alle))};
    const QString muster = gefaltet(suche);
    std::vector<const Project*> treffer;
    for (const Project* p : alle) {
        if (gefaltet(p->name).contains(muster))
            treffer.push_back(p);
        if (std::ssize(treffer) == trefferMax)
            break;
    }
    return treffer;
}

void ZeitStartView::waehle(const std::optional<QString>& id)
{
    m_gewaehlt = id;
    zeigeWahl();
}

void ZeitStartView::aufbauen()
{
    const bool leer = m_u.projekte.projects().empty();
    m_leer->setVisible(leer);
    m_inhalt->setVisible(!leer);
    // The field being typed in stays until the user leaves it, also when a sync takes the sixth project away.
    const bool mitSuche = std::ssize(m_u.projekte.projects()) > ohneSuche;
    // Equal values mean the visibility has to change: with the sixth project gone, mitSuche is
    // false and so is isHidden(). If the field then has the keyboard, the change is left to a
    // later run of this method. This step must come before gefilterteProjekte(), which ignores the
    // text of a hidden field.
    if (m_suche->isHidden() == mitSuche && Eingabeschutz::hatTastatur(m_suche))
        Eingabeschutz::auffrischen(m_suche, [this] { aufbauen(); });
    else
        m_suche->setVisible(mitSuche);
    // Rows are kept by project: a row being clicked or focused stays when the list re-sorts.
    const auto liste = gefilterteProjekte();
    std::vector<QString> ids;
    for (const Project* p : liste)
        ids.push_back(p->id);
    m_liste->setZeilen(std::move(ids));
    m_keinTreffer->setVisible(liste.empty());
    m_personBlock->setVisible(!m_u.meinePerson());
    zeigeWahl();
}

void ZeitStartView::zeigeWahl()
{
    for (QWidget* zeile : m_liste->zeilen())
        zeileZeigen(static_cast<ZeitProjektRow*>(zeile));
    m_start->setText(m_gewaehlt ? tr("Erfassung starten") : tr("Projekt wählen"));
    // Hides the notice once it no longer applies but does not show it: that is left to starten(),
    // so a project deleted meanwhile is reported when the user tries to start it.
    if (!m_gewaehlt || m_u.projekt(m_gewaehlt))
        m_weg->hide();
    // Stays enabled for a deleted project, otherwise starten() could not be reached to show that
    // notice.
    m_start->setEnabled(m_gewaehlt.has_value());
}

QWidget* ZeitStartView::machZeile(const QString& id)
{
    const Project* projekt = m_u.projekt(id);
    auto* zeile = new ZeitProjektRow(projekt ? *projekt : Project{}, m_gewaehlt == id, m_liste);
    // The choice is compared at the time of the click, not when the row is built: a click on the
    // chosen row withdraws it, a click on another moves it there.
    connect(zeile, &ZeitProjektRow::geklickt, this, [this](const QString& id) {
        waehle(m_gewaehlt == id ? std::nullopt : std::optional<QString>(id));
    });
    return zeile;
}

void ZeitStartView::zeileZeigen(ZeitProjektRow* zeile) const
{
    if (const Project* projekt = m_u.projekt(zeile->projektId()))
        zeile->zeigen(*projekt, m_gewaehlt == projekt->id);
}

void ZeitStartView::starten()
{
    if (!m_gewaehlt)
        return;
    const Project* projekt = m_u.projekt(m_gewaehlt);
    if (!projekt) {
        m_weg->show();
        return;
    }
    const QString id = projekt->id;
    m_u.zeit.starte(id, projekt->name, Date::now());
    m_u.merkeProjekt(id);
    // The reset comes before clear(), because clearing a filled field fires textChanged and with
    // it aufbauen(), which should see no choice. The explicit call afterwards covers a field that
    // was already empty, where no signal comes. Without a choice the button is disabled, so a
    // second Return starts nothing.
    m_gewaehlt.reset();
    m_suche->clear();
    aufbauen();
}

// m_gewaehlt begins as the opposite of the wanted state, so that zeigen() at the end does not take
// its early return and sets mark and font a first time.
ZeitProjektRow::ZeitProjektRow(const Project& projekt, bool gewaehlt, QWidget* parent)
    : QWidget(parent)
    , m_id(projekt.id)
    , m_gewaehlt(!gewaehlt)
    , m_marke(new QLabel(this))
    , m_name(new GekuerzteZeile(this))
    , m_offen(new QLabel(this))
{
    setObjectName(QStringLiteral("projekt-") + projekt.id);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row, but a click does not take the keyboard to it, so the search field keeps
    // its focus while rows are clicked.
    setFocusPolicy(Qt::TabFocus);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::stepGap));
    zeile->setSpacing(Kit::space::medium);
    m_marke->setAttribute(Qt::WA_TransparentForMouseEvents);
    zeile->addWidget(m_marke);
    // A long name gives way to the open hours: cut, and whole in its tool tip.
    m_name->setObjectName(QStringLiteral("projektName"));
    zeile->addWidget(m_name, 1);
    zeile->addSpacing(Kit::space::small);
    m_offen->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(m_offen, Kit::Role::orange);
    m_offen->setObjectName(QStringLiteral("offeneStunden"));
    zeile->addWidget(m_offen);
    zeigen(projekt, gewaehlt);
}

// Name and hours are set on each call, since both can change under the same choice; mark, font and
// background are renewed when the choice flips.
void ZeitProjektRow::zeigen(const Project& projekt, bool gewaehlt)
{
    m_name->setVoll(projekt.name);
    const double offen = Zeitbuchung::offeneStunden(projekt);
    m_offen->setText(offen > 0 ? tr("%1 h offen").arg(ZahlText::stunden(offen)) : QString());
    m_offen->setVisible(offen > 0);
    if (gewaehlt == m_gewaehlt)
        return;
    m_gewaehlt = gewaehlt;
    m_marke->setPixmap(symbolPixmap(gewaehlt ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
                                    Kit::symbolPixels(11),
                                    Kit::colour(gewaehlt ? Kit::Role::accent : Kit::Role::secondary, palette()),
                                    devicePixelRatioF()));
    m_name->setFont(gewaehlt ? Kit::semibold(font()) : font());
    update();
}

QString ZeitProjektRow::name() const
{
    return m_name->voll();
}

QString ZeitProjektRow::offenText() const
{
    return m_offen->text();
}

void ZeitProjektRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_gewaehlt ? Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.16)
                          : Kit::withAlpha(Kit::colour(Kit::Role::gray, palette()), 0.14));
    p.drawRoundedRect(QRectF(rect()), 7, 7);
    // Reached with Tab, the row shows it: Space chooses it.
    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        fokus.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fokus, &p, this);
    }
}

// The release counts, and only inside the row: pressing here and letting go elsewhere cancels the
// click.
void ZeitProjektRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT geklickt(m_id);
}

void ZeitProjektRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        Q_EMIT geklickt(m_id);
        return;
    }
    // Return is not handled here; the base class ignores the key, so it rises to the panel, which
    // starts this row's project.
    QWidget::keyPressEvent(event);
}

} // namespace kx
