/*
 * Manages the whole pool of process templates: it lists them as editable cards, adds new ones by
 * name, loads the standard set and deletes after a question. It works embedded in a page or,
 * through alsBlatt(), as a sheet with its own closing button. The pool in the store is the only
 * source of the list. The actions change the store and leave the cards alone; poolChanged then
 * leads to aktualisieren(), which renews the key table and has the list create or refresh cards
 * through neueKarte() and zeigeKarte().
 */
#include "ui/processes/ProzessvorlagenView.h"

#include "base/Isoliert.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/processes/ProzessvorlageKarte.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Return in a text field stays with the field (a new template, or nothing);
// elsewhere it reaches "Fertig".
class VorlagenBlatt : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // A line edit lets Return travel on to its parents after emitting returnPressed. QDialog would
    // then press the default button, and creating a template would close the sheet as well;
    // accepting the event ends its journey here.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool eingabe = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (eingabe && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

} // namespace

ProzessvorlagenView::ProzessvorlagenView(PersonStore& personen, bool eingebettet, QWidget* parent)
    : QWidget(parent)
    , m_personen(personen)
    , m_eingebettet(eingebettet)
    , m_standard(new QPushButton(tr("Standardvorlagen laden"), this))
    , m_scroll(new QScrollArea(this))
    , m_liste(new ZeilenListe([this](const QString& s) { return neueKarte(s); },
                              [this](QWidget* karte, const QString& s) { zeigeKarte(karte, s); }))
    , m_leer(new QWidget)
    , m_neu(new QLineEdit(this))
    , m_anlegen(new QPushButton(symbolIcon(QStringLiteral("plus")), tr("Anlegen"), this))
{
    m_standard->setObjectName(QStringLiteral("standardvorlagen"));
    m_scroll->setObjectName(QStringLiteral("vorlagenListe"));
    m_leer->setObjectName(QStringLiteral("keineVorlagen"));
    m_neu->setObjectName(QStringLiteral("neueVorlage"));
    m_anlegen->setObjectName(QStringLiteral("vorlageAnlegen"));
    // The list and the empty note were created without a parent. They get one when they are added
    // to the layout of the box inside the scroll area.
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::window));
    spalte->setSpacing(Kit::space::card);
    spalte->addWidget(kopf());
    auto* hinweis = Kit::textLabel(tr("Tenant-weite Bibliothek wiederverwendbarer Abläufe. Änderungen wirken auf künftig "
                                      "gestartete Prozesse (laufende Instanzen bleiben unberührt)."),
                                   Kit::Text::body, this);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    spalte->addWidget(hinweis);

    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Kit::space::large);
    m_liste->setObjectName(QStringLiteral("vorlagenKarten"));
    m_liste->setAbstand(Kit::space::large);
    col->addWidget(m_liste);
    auto* leer = new QVBoxLayout(m_leer);
    leer->setContentsMargins(0, Kit::space::medium, 0, Kit::space::medium);
    auto* leerText = Kit::textLabel(tr("Noch keine Vorlagen."), Kit::Text::body, m_leer);
    Kit::setTextRole(leerText, Kit::Role::secondary);
    auto* leerHinweis = Kit::textLabel(
        tr("Oben „Standardvorlagen laden“ bringt Onboarding, Kickoff-Vorbereitung und Gate-Review mit."),
        Kit::Text::caption, m_leer);
    Kit::setTextRole(leerHinweis, Kit::Role::secondary);
    leer->addWidget(leerText);
    leer->addWidget(leerHinweis);
    col->addWidget(m_leer);
    col->addStretch(1);
    m_scroll->setWidget(box);
    m_liste->beobachte(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always present keeps the width left for the cards the same, whether or not the
    // list overflows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMinimumHeight(200);
    // No Tab stop of its own, where no ring shows: its rows' fields scroll it to themselves.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // In a sheet the list stops growing at this height and scrolls instead; embedded, it may take
    // all the room the page gives it.
    if (!eingebettet)
        m_scroll->setMaximumHeight(420);
    spalte->addWidget(m_scroll, 1);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::row);
    m_neu->setPlaceholderText(tr("Neue Vorlage (Name)"));
    m_neu->setAccessibleName(tr("Neue Vorlage"));
    // With auto-default off, Return on this button does not press it but goes to the sheet's
    // default button; Space still presses it.
    m_anlegen->setAutoDefault(false);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_anlegen);
    spalte->addLayout(neuZeile);

    if (!eingebettet) {
        auto* fuss = new QHBoxLayout;
        fuss->addStretch(1);
        m_fertig = new QPushButton(tr("Fertig"), this);
        m_fertig->setObjectName(QStringLiteral("fertig"));
        m_fertig->setDefault(true);
        fuss->addWidget(m_fertig);
        spalte->addLayout(fuss);
        connect(m_fertig, &QPushButton::clicked, this, [this] {
            // The view does not know its sheet, so it looks for it as its window. If that window
            // is not a dialog, the click has no effect.
            if (auto* blatt = qobject_cast<QDialog*>(window()))
                blatt->accept();
        });
    }

    // Uses the same trimming as anlegen(), so the button is enabled exactly when a click would
    // create something.
    const auto pruefen = [this] { m_anlegen->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, pruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &ProzessvorlagenView::anlegen);
    connect(m_anlegen, &QPushButton::clicked, this, &ProzessvorlagenView::anlegen);
    connect(m_standard, &QPushButton::clicked, &m_personen, &PersonStore::standardvorlagenLaden);
    // Redraws on every change of the pool, whether it was made here, in a card or elsewhere in the
    // program.
    connect(&m_personen, &PersonStore::poolChanged, this, &ProzessvorlagenView::aktualisieren);
    // Neither signal has fired yet, so the button's state and the list are set once by hand.
    pruefen();
    aktualisieren();
}

QWidget* ProzessvorlagenView::kopf()
{
    auto* box = new QWidget(this);
    auto* zeile = new QHBoxLayout(box);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::medium);
    const QFont schrift = Kit::bold(Kit::font(Kit::Text::title2, font()));
    auto* bild = new QLabel(box);
    bild->setPixmap(symbolPixmap(QStringLiteral("square.on.square"), QFontMetrics(schrift).height(),
                                 Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    auto* titel = new QLabel(tr("Prozessvorlagen"), box);
    titel->setFont(schrift);
    zeile->addWidget(bild);
    zeile->addWidget(titel);
    zeile->addStretch(1);
    // The button was created in the constructor's initialiser list and is only placed here, so it
    // must exist before this method runs.
    m_standard->setAutoDefault(false);
    m_standard->setFont(Kit::font(Kit::Text::callout, font()));
    zeile->addWidget(m_standard);
    return box;
}

// Returns the sheet unopened; the caller shows it. As it deletes itself on closing, a caller that
// keeps the pointer needs one that notices this, such as a QPointer. The view is built with
// eingebettet false, which gives it the height limit and the closing button.
QDialog* ProzessvorlagenView::alsBlatt(PersonStore& personen, QWidget* parent)
{
    auto* blatt = new VorlagenBlatt(parent);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setWindowModality(Qt::WindowModal);
    blatt->setWindowTitle(tr("Prozessvorlagen"));
    blatt->setMinimumSize(620, 460);
    auto* spalte = new QVBoxLayout(blatt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(new ProzessvorlagenView(personen, false, blatt));
    KeinAutoFokus::anwenden(blatt);
    return blatt;
}

void ProzessvorlagenView::aktualisieren()
{
    const auto& vorlagen = m_personen.prozessvorlagen();
    // Cards are kept by template id, so each keeps whether it is open and the field being typed in.
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(vorlagen, &Prozessvorlage::id);
    // Comes before setZeilen(), because the list's callbacks use this table to find the template
    // for a key.
    m_stellen = std::move(schluessel.stellen);
    m_liste->setZeilen(std::move(schluessel.liste));
    m_leer->setVisible(vorlagen.empty());
}

// The table holds places, not templates, so it is only right for the pool it was made from. The
// range check covers a key without a place as well as a pool that has become shorter; the card
// then stays as it is.
void ProzessvorlagenView::zeigeKarte(QWidget* karte, const QString& schluessel)
{
    const auto& vorlagen = m_personen.prozessvorlagen();
    const qsizetype stelle = m_stellen.value(schluessel, -1);
    if (stelle >= 0 && stelle < qsizetype(vorlagen.size()))
        static_cast<ProzessvorlageKarte*>(karte)->zeigen(vorlagen[std::size_t(stelle)]);
}

QWidget* ProzessvorlagenView::neueKarte(const QString& schluessel)
{
    const auto& vorlagen = m_personen.prozessvorlagen();
    const qsizetype stelle = m_stellen.value(schluessel, -1);
    // The list expects a widget for every key, so a key that cannot be resolved gets a card for a
    // default template. In a pool of three, place 2 yields the last template, while -1 or 3 yields
    // the default one.
    Prozessvorlage v = stelle >= 0 && stelle < qsizetype(vorlagen.size()) ? vorlagen[std::size_t(stelle)] : Prozessvorlage{};
    auto* karte = new ProzessvorlageKarte(m_personen, v, m_liste);
    connect(karte, &ProzessvorlageKarte::loeschenGewuenscht, this, &ProzessvorlagenView::loeschen);
    return karte;
}

void ProzessvorlagenView::anlegen()
{
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    // Return in the name field gets here even while the button is disabled, so the name is checked
    // again.
    if (name.isEmpty())
        return;
    Prozessvorlage v;
    v.id = QUuid::createUuid();
    v.name = name;
    v.kategorie = ProzessKategorie::sonstiges;
    // A fresh id is not in the pool yet, so this call adds the template rather than changing one.
    m_personen.updateProzessvorlage(v);
    // Clearing also fires textChanged, which disables the button until a new name is typed.
    m_neu->clear();
}

void ProzessvorlagenView::loeschen(const Prozessvorlage& vorlage)
{
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Vorlage löschen?"),
               .text = tr("„%1“ wird tenant-weit gelöscht. Bereits gestartete Prozesse bleiben unberührt.").arg(isoliert(vorlage.name)),
               .confirmText = tr("Löschen"),
               .destructive = true});
    // Any answer other than the confirming one leaves the pool untouched.
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    // Makes a copy, and only after the answer, so that changes made to the pool while the question
    // was open are kept. The template is matched by id, which removes it even if its name or steps
    // have changed since.
    auto vorlagen = m_personen.prozessvorlagen();
    std::erase_if(vorlagen, [&](const Prozessvorlage& v) { return v.id == vorlage.id; });
    m_personen.setProzessvorlagen(std::move(vorlagen));
    m_personen.save();
}

} // namespace kx
