/*
 * Edits one process template in place, with a header that stays visible and a body that folds
 * away. Data goes round in a circle: a field's signal calls schreiben(), which reads the template
 * from the store, changes one thing and writes it back, and zeigen() later draws the stored state
 * into the same widgets. Drawing must therefore not count as editing, which decides the signals
 * used and the comparison made for the description. Steps are addressed by id throughout;
 * m_stellen only translates a row key into a place in m_gezeigt and has to be renewed together
 * with it.
 */
#include "ui/processes/ProzessvorlageKarte.h"

#include "stores/PersonStore.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/processes/ProzessKategorieText.h"
#include "ui/processes/ProzessSchrittZeile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// The description grows with its text instead of scrolling.
void passeHoeheAn(QPlainTextEdit* feld)
{
    // A plain text document reports its height in lines, not pixels, so it is multiplied by the
    // line spacing. With 5 lines, a spacing of 16, a margin of 4 and a frame of 1 the field
    // becomes 5 * 16 + 2 * 4 + 2 * 1 = 90 high; a single line is counted as 2 and gives 42.
    const int zeilen = std::max(2, int(feld->document()->size().height()));
    const QFontMetrics fm(feld->font());
    feld->setFixedHeight(zeilen * fm.lineSpacing() + 2 * int(feld->document()->documentMargin()) + 2 * feld->frameWidth());
}

QPixmap kartenSymbol(const QString& symbol, const QWidget* w)
{
    return symbolPixmap(symbol, Kit::symbolPixels(12), Kit::colour(Kit::Role::secondary, w->palette()),
                        w->devicePixelRatioF());
}

} // namespace

ProzessvorlageKarte::ProzessvorlageKarte(PersonStore& personen, const Prozessvorlage& vorlage, QWidget* parent)
    : RundeFlaeche(Kit::alpha::fieldFill, Kit::radius::row, parent)
    , m_personen(personen)
    , m_gezeigt(vorlage)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::large));
    spalte->setSpacing(Kit::space::row);
    // Folding needs the arrow from the header and the body widget, and zeigen() fills widgets of
    // both, so both parts are built first.
    bauKopf(spalte);
    bauInhalt(spalte);
    setAufgeklappt(false);
    zeigen(vorlage);
}

void ProzessvorlageKarte::bauKopf(QVBoxLayout* spalte)
{
    // Name and figures share a line where there is room; in a narrow column
    // the category, count and delete button go onto a line of their own, so
    // the name is never squeezed to a letter.
    auto* kopfZeile = new QWidget(this);
    auto* fluss = new FlowLayout(kopfZeile, Kit::space::medium);
    fluss->setContentsMargins({});
    fluss->setZeileFuellen(true);
    auto* links = new QWidget(kopfZeile);
    links->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* kopf = new QHBoxLayout(links);
    kopf->setContentsMargins({});
    kopf->setSpacing(Kit::space::medium);
    m_klappe = new QToolButton(this);
    m_klappe->setAutoRaise(true);
    kopf->addWidget(m_klappe);
    m_nummer = new QLabel(this);
    m_nummer->setObjectName(QStringLiteral("vorlageNummer"));
    m_nummer->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption, font()))));
    Kit::setTextRole(m_nummer, Kit::Role::secondary);
    m_nummer->setContentsMargins(5, 1, 5, 1);
    // A label paints no background of its own; filling it with the window colour of its own
    // palette makes the number look like a chip.
    m_nummer->setAutoFillBackground(true);
    QPalette pal = m_nummer->palette();
    pal.setColor(QPalette::Window, Kit::withAlpha(Kit::colour(Kit::Role::secondary, palette()), Kit::alpha::chip));
    m_nummer->setPalette(pal);
    kopf->addWidget(m_nummer);
    m_symbol = new QLabel(this);
    kopf->addWidget(m_symbol);
    m_name = new GekuerztesFeld(this);
    m_name->setObjectName(QStringLiteral("vorlageName"));
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    m_name->setMaximumWidth(220);
    // Room for a name of about two words before the line breaks.
    m_name->setMinimumWidth(16 * m_name->fontMetrics().averageCharWidth());
    // The name takes the room up to its widest, what is left stays right of it.
    kopf->addWidget(m_name, 10);
    kopf->addStretch(1);
    fluss->addWidget(links);
    auto* rechts = new QWidget(kopfZeile);
    rechts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* zahlen = new QHBoxLayout(rechts);
    zahlen->setContentsMargins({});
    zahlen->setSpacing(Kit::space::medium);
    m_kategorie = new QComboBox(this);
    m_kategorie->setObjectName(QStringLiteral("vorlageKategorie"));
    m_kategorie->setAccessibleName(tr("Kategorie"));
    // Each entry carries its category as a number. zeigen() finds the entry by that number and the
    // handler below reads it back, so the order and wording of the entries can change freely.
    for (ProzessKategorie k : ProzessKategorieText::alle())
        m_kategorie->addItem(ProzessKategorieText::label(k), int(k));
    zahlen->addWidget(m_kategorie);
    m_anzahl = new QLabel(this);
    m_anzahl->setObjectName(QStringLiteral("vorlageAnzahl"));
    m_anzahl->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_anzahl, Kit::Role::tertiary);
    zahlen->addWidget(m_anzahl);
    zahlen->addStretch(1);
    m_loeschen = new QToolButton(this);
    m_loeschen->setObjectName(QStringLiteral("vorlageLoeschen"));
    m_loeschen->setAutoRaise(true);
    m_loeschen->setIcon(QIcon(kartenSymbol(QStringLiteral("trash"), this)));
    m_loeschen->setToolTip(tr("Vorlage löschen (tenant-weit)"));
    m_loeschen->setAccessibleName(tr("Vorlage löschen"));
    zahlen->addWidget(m_loeschen);
    fluss->addWidget(rechts);
    spalte->addWidget(kopfZeile);

    connect(m_klappe, &QToolButton::clicked, this, [this] { setAufgeklappt(!aufgeklappt()); });
    // textEdited and activated report what the user does, not what the program sets. Signals that
    // also fire on setText() or setCurrentIndex() would send every redraw back to the store as an
    // edit.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& t) { schreiben([t](Prozessvorlage& v) { v.name = t; }); });
    connect(m_kategorie, &QComboBox::activated, this, [this](int index) {
        const auto k = ProzessKategorie(m_kategorie->itemData(index).toInt());
        schreiben([k](Prozessvorlage& v) { v.kategorie = k; });
    });
    // Hands out the stored state and not the one last drawn. The card removes nothing itself;
    // whoever receives the signal asks and deletes.
    connect(m_loeschen, &QToolButton::clicked, this, [this] { Q_EMIT loeschenGewuenscht(gelesen()); });
}

void ProzessvorlageKarte::bauInhalt(QVBoxLayout* spalte)
{
    m_inhalt = new QWidget(this);
    auto* inhalt = new QVBoxLayout(m_inhalt);
    inhalt->setContentsMargins(0, Kit::space::small, 0, 0);
    inhalt->setSpacing(Kit::space::row);
    m_beschreibung = new QPlainTextEdit(m_inhalt);
    m_beschreibung->setObjectName(QStringLiteral("vorlageBeschreibung"));
    m_beschreibung->setPlaceholderText(tr("Beschreibung"));
    m_beschreibung->setAccessibleName(tr("Beschreibung"));
    // Tab moves on to the next field instead of inserting a tab character. The scroll bar can stay
    // off because passeHoeheAn() fits the height to the text.
    m_beschreibung->setTabChangesFocus(true);
    m_beschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inhalt->addWidget(m_beschreibung);
    m_schritte = new ZeilenListe([this](const QString& s) { return neueSchrittZeile(s); },
                                 [this](QWidget* zeile, const QString& s) { zeigeSchritt(zeile, s); }, m_inhalt);
    m_schritte->setObjectName(QStringLiteral("schritte"));
    m_schritte->setAbstand(Kit::space::row);
    inhalt->addWidget(m_schritte);
    m_hinzufuegen = new QPushButton(tr("Schritt hinzufügen"), m_inhalt);
    m_hinzufuegen->setObjectName(QStringLiteral("schrittHinzufuegen"));
    m_hinzufuegen->setFlat(true);
    m_hinzufuegen->setAutoDefault(false);
    m_hinzufuegen->setIcon(QIcon(symbolPixmap(QStringLiteral("plus.circle"), Kit::symbolPixels(12),
                                              Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    Kit::setTextRole(m_hinzufuegen, Kit::Role::accent);
    inhalt->addWidget(m_hinzufuegen, 0, Qt::AlignLeft);
    spalte->addWidget(m_inhalt);

    // This signal also fires when zeigen() sets the text. Comparing with the stored description
    // stops that from becoming a write, while typed text differs and is saved. The height is
    // adjusted in either case.
    connect(m_beschreibung, &QPlainTextEdit::textChanged, this, [this] {
        passeHoeheAn(m_beschreibung);
        const QString t = m_beschreibung->toPlainText();
        if (t != gelesen().beschreibung)
            schreiben([t](Prozessvorlage& v) { v.beschreibung = t; });
    });
    // The id is noted before the write, because a redraw set off by the write already needs it in
    // zeigeSchritte() to find the new row and give it the keyboard.
    connect(m_hinzufuegen, &QPushButton::clicked, this, [this] {
        m_neuerSchritt = QUuid::createUuid();
        schreiben([this](Prozessvorlage& v) {
            ProzessSchritt s;
            s.id = m_neuerSchritt;
            s.titel = tr("Neuer Schritt");
            v.schritte.push_back(s);
        });
    });
}

// Asks for the explicit hidden flag and not isVisible(), which would be false for an open card
// whose window or page is not on screen.
bool ProzessvorlageKarte::aufgeklappt() const
{
    return !m_inhalt->isHidden();
}

void ProzessvorlageKarte::setAufgeklappt(bool auf)
{
    m_inhalt->setHidden(!auf);
    m_klappe->setIcon(QIcon(kartenSymbol(auf ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), this)));
    m_klappe->setAccessibleName(auf ? tr("Zuklappen") : tr("Aufklappen"));
}

// Returns a copy, so callers can change it freely without touching the store or m_gezeigt.
Prozessvorlage ProzessvorlageKarte::gelesen() const
{
    return m_personen.prozessvorlage(m_gezeigt.id).value_or(m_gezeigt);
}

// Starting from the stored template keeps edits of different fields from undoing each other: after
// the name was changed, a change of category reads the new name back and writes both. The change
// function runs before this returns, so it may capture local variables by reference.
void ProzessvorlageKarte::schreiben(const std::function<void(Prozessvorlage&)>& aenderung)
{
    Prozessvorlage v = gelesen();
    aenderung(v);
    m_personen.updateProzessvorlage(v);
}

void ProzessvorlageKarte::zeigen(const Prozessvorlage& vorlage)
{
    // Comes first, because zeigeSchritt() takes the steps from here and gelesen() falls back on
    // it.
    m_gezeigt = vorlage;
    m_nummer->setText(QStringLiteral("PV-") + QString::number(vorlage.nummer));
    // Number 7 reads "PV-7"; below 1 the chip is hidden.
    m_nummer->setVisible(vorlage.nummer >= 1);
    m_symbol->setPixmap(kartenSymbol(ProzessKategorieText::symbol(vorlage.kategorie), this));
    Eingabeschutz::zeige(m_name, vorlage.name);
    Eingabeschutz::zeige(m_kategorie, m_kategorie->findData(int(vorlage.kategorie)));
    m_anzahl->setText(tr("%n Schritte", nullptr, int(vorlage.schritte.size())));
    // The text is captured by copy, so the function does not depend on the passed template staying
    // alive. Setting it only when it differs spares the cursor and the undo history, which
    // setPlainText() resets.
    Eingabeschutz::auffrischen(m_beschreibung, [this, text = vorlage.beschreibung] {
        if (m_beschreibung->toPlainText() != text)
            m_beschreibung->setPlainText(text);
        passeHoeheAn(m_beschreibung);
    });
    // Fits the height even if the refresh above did not touch the text.
    passeHoeheAn(m_beschreibung);
    zeigeSchritte(vorlage);
}

void ProzessvorlageKarte::zeigeSchritte(const Prozessvorlage& vorlage)
{
    // Rows are kept by step id, so the field being typed in stays the same widget.
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(vorlage.schritte, &ProzessSchritt::id);
    // The places are renewed before the rows, since building or refreshing a row looks its step up
    // here.
    m_stellen = std::move(schluessel.stellen);
    m_schritte->setZeilen(std::move(schluessel.liste));
    // Typing right after "add" names the new step instead of pressing the button again.
    if (const QUuid neu = std::exchange(m_neuerSchritt, {}); !neu.isNull())
        if (auto* zeile = static_cast<ProzessSchrittZeile*>(m_schritte->zeigen(neu.toString(QUuid::WithoutBraces)))) {
            zeile->titel()->setFocus(Qt::OtherFocusReason);
            zeile->titel()->selectAll(); // the default title is typed over
        }
}

void ProzessvorlageKarte::zeigeSchritt(QWidget* zeile, const QString& schluessel)
{
    // A key without a place yields -1, and a place beyond the steps is refused too: with two
    // steps, 0 and 1 pass and 2 does not. The row then keeps what it shows.
    const qsizetype stelle = m_stellen.value(schluessel, -1);
    if (stelle >= 0 && stelle < qsizetype(m_gezeigt.schritte.size()))
        static_cast<ProzessSchrittZeile*>(zeile)->zeigen(m_gezeigt.schritte[std::size_t(stelle)]);
}

// The handlers capture the step's id and not its place, so they still hit the right step after
// others were added or removed. If the step is no longer in the template, the loop finds nothing
// and the template is written back as read.
QWidget* ProzessvorlageKarte::neueSchrittZeile(const QString& schluessel)
{
    const QUuid schrittId = ZeilenListe::idVon(schluessel);
    auto* zeile = new ProzessSchrittZeile(schrittId, m_schritte);
    connect(zeile, &ProzessSchrittZeile::geaendert, this,
            [this, schrittId](const std::function<void(ProzessSchritt&)>& aenderung) {
                schreiben([&](Prozessvorlage& v) {
                    for (ProzessSchritt& s : v.schritte)
                        if (s.id == schrittId) {
                            aenderung(s);
                            return;
                        }
                });
            });
    connect(zeile, &ProzessSchrittZeile::entfernenGewuenscht, this, [this, schrittId] {
        schreiben([schrittId](Prozessvorlage& v) {
            std::erase_if(v.schritte, [&](const ProzessSchritt& s) { return s.id == schrittId; });
        });
    });
    // Fills the new row at once, so it does not have to wait for a refresh.
    zeigeSchritt(zeile, schluessel);
    return zeile;
}

} // namespace kx
