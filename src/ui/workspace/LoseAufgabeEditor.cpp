/*
 * An editing sheet for one loose to-do, which it knows only by id and looks up in the person store
 * whenever it needs it. There is no separate save step: the controls pass their change to
 * schreiben(), which applies it to a copy and gives that to the store. In the other direction
 * zeigen() fills the controls from the stored to-do, at the start and on the store's signals. Text
 * can still be pending in the effort field and in the entry field of the log, so done() and the
 * destructor push it through before the sheet goes.
 */
#include "ui/workspace/LoseAufgabeEditor.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Isoliert.h"
#include "stores/PersonStore.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/workspace/Leerzeichen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

LoseAufgabeEditor::LoseAufgabeEditor(const QUuid& aufgabeId, PersonStore& personen, QWidget* parent)
    : SheetFrame(QStringLiteral("square.and.pencil"), tr("Thema bearbeiten"), parent)
    , m_id(aufgabeId)
    , m_personen(personen)
{
    Kit::setFesteBlattGroesse(*this, {480, 580});
    baueKopf();
    inhalt()->addWidget(baueFormular());
    baueFuss();

    // Connected only once the parts are built: zeigen() uses the badge, the form and its fields
    // without checking them for null.
    connect(&m_personen, &PersonStore::poolChanged, this, &LoseAufgabeEditor::zeigen);
    connect(&m_personen, &Store::geladen, this, &LoseAufgabeEditor::zeigen);
    zeigen();
}

// Searches the store afresh on each call and gives null once the to-do is gone, so callers check
// the result. The pointer leads into the store's list: don't keep it across a change to that list.
const LoseAufgabe* LoseAufgabeEditor::aufgabe() const
{
    for (const LoseAufgabe& a : m_personen.loseAufgaben())
        if (a.id == m_id)
            return &a;
    return nullptr;
}

void LoseAufgabeEditor::baueKopf()
{
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("nummerBadge"));
    m_badge->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption2, font()))));
    const QColor fuellung = Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.6);
    m_badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 1px 5px; color: %2; }")
                               .arg(fuellung.name(QColor::HexArgb),
                                    Kit::colour(Kit::Role::secondary, palette()).name(QColor::HexArgb)));
    addKopfWidget(m_badge);
}

// Adding the control to the layout moves it under the block, whatever parent it was built with, so
// the block owns it from here on.
QWidget* LoseAufgabeEditor::feld(const QString& titel, QWidget* control)
{
    auto* block = new QWidget;
    auto* spalte = new QVBoxLayout(block);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::small);
    auto* beschriftung = new QLabel(titel, block);
    beschriftung->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(beschriftung, Kit::Role::secondary);
    beschriftung->setBuddy(control);
    spalte->addWidget(beschriftung);
    spalte->addWidget(control);
    return block;
}

QWidget* LoseAufgabeEditor::baueFormular()
{
    m_formular = new QWidget;
    m_formular->setObjectName(QStringLiteral("formular"));
    auto* spalte = new QVBoxLayout(m_formular);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::section);

    m_titel = new QLineEdit(m_formular);
    m_titel->setObjectName(QStringLiteral("titelFeld"));
    m_titel->setPlaceholderText(tr("Titel des Themas"));
    // textEdited fires only for typing, not for setText(), so filling the field from the store
    // does not write back. The activated and clicked signals below are chosen for the same reason.
    connect(m_titel, &QLineEdit::textEdited, this,
            [this](const QString& text) { schreiben([&](LoseAufgabe& a) { a.titel = text; }); });
    spalte->addWidget(feld(tr("Titel"), m_titel));

    m_kontext = new QComboBox(m_formular);
    m_kontext->setObjectName(QStringLiteral("kontextAuswahl"));
    // The string kept with each entry is how zeigen() finds the entry again. The entries must stay
    // in the order of alleAufgabenKontexte, because the handler below turns the position straight
    // back into a context.
    for (AufgabenKontext k : alleAufgabenKontexte)
        m_kontext->addItem(symbolIcon(icon(k)), label(k), enumQString(k));
    connect(m_kontext, &QComboBox::activated, this, [this](int i) {
        // The clamp keeps the array access in range: -1 would become 0 and pick the first context.
        const auto k = alleAufgabenKontexte[std::size_t(std::clamp(i, 0, int(alleAufgabenKontexte.size()) - 1))];
        schreiben([&](LoseAufgabe& a) { a.kontext = k; });
    });
    m_verantwortlich = new QComboBox(m_formular);
    m_verantwortlich->setObjectName(QStringLiteral("verantwortlichAuswahl"));
    // Qt shows this text while no entry is current, which happens when the stored id matches
    // nobody in the pool.
    m_verantwortlich->setPlaceholderText(tr("— unbekannte Person —"));
    connect(m_verantwortlich, &QComboBox::activated, this, [this](int i) {
        // The "niemand" entry is added without data, so its variant is invalid and clears the
        // responsible person; the other entries carry a person's id.
        const QVariant wert = m_verantwortlich->itemData(i);
        schreiben([&](LoseAufgabe& a) {
            a.verantwortlichId = wert.isValid() ? std::optional<QUuid>(wert.toUuid()) : std::nullopt;
        });
    });
    auto* reihe1 = new QHBoxLayout;
    reihe1->setSpacing(Kit::space::page);
    reihe1->addWidget(feld(tr("Kontext"), m_kontext), 0, Qt::AlignTop);
    reihe1->addWidget(feld(tr("Verantwortlich"), m_verantwortlich), 0, Qt::AlignTop);
    reihe1->addStretch(1);
    spalte->addLayout(reihe1);

    auto* frist = new QWidget(m_formular);
    auto* fristReihe = new QHBoxLayout(frist);
    fristReihe->setContentsMargins(0, 0, 0, 0);
    fristReihe->setSpacing(Kit::space::medium);
    m_fristAn = new QCheckBox(frist);
    m_fristAn->setObjectName(QStringLiteral("fristSchalter"));
    // The caption's buddy is the container around both controls, not this box, so the box needs a
    // name of its own.
    m_fristAn->setAccessibleName(tr("Frist"));
    connect(m_fristAn, &QCheckBox::clicked, this, [this](bool an) {
        // Ticking sets the start of today in local time: done at 14:30 on 5 May, it stores 5 May
        // 00:00. Unticking drops the date, and ticking again does not bring the old one back.
        schreiben([&](LoseAufgabe& a) {
            a.faellig = an ? std::optional<Date>(Date::fromDateTime(Clock::now().toLocalTime().date().startOfDay()))
                           : std::nullopt;
        });
    });
    m_frist = new DatumFeld(Uebernahme::ganz, frist);
    m_frist->setObjectName(QStringLiteral("fristDatum"));
    m_frist->setCalendarPopup(true);
    connect(m_frist, &QDateEdit::userDateChanged, this, &LoseAufgabeEditor::tagGewaehlt);
    fristReihe->addWidget(m_fristAn);
    fristReihe->addWidget(m_frist);
    // Only a finite number (or nothing) is stored; text that is no number is named at the field.
    m_aufwand = new ZahlFeld(2, tr("z. B. 1"), m_formular);
    m_aufwand->setObjectName(QStringLiteral("aufwandFeld"));
    m_aufwand->setFixedWidth(90);
    m_aufwand->setEinheiten({tr("PT")});
    // textChanged rather than textEdited, so that the error mark also follows text set by code.
    connect(m_aufwand, &QLineEdit::textChanged, this, &LoseAufgabeEditor::aufwandGetippt);
    connect(m_aufwand, &ZahlFeld::festgelegt, this,
            [this](const std::optional<double>& wert) { schreiben([&](LoseAufgabe& a) { a.aufwandPT = wert; }); });
    auto* reihe2 = new QHBoxLayout;
    reihe2->setSpacing(Kit::space::page);
    reihe2->addWidget(feld(tr("Frist"), frist), 0, Qt::AlignTop);
    reihe2->addWidget(feld(tr("Aufwand (PT)"), m_aufwand), 0, Qt::AlignTop);
    reihe2->addStretch(1);
    spalte->addLayout(reihe2);

    m_beschreibung = new WachsFeld(tr("Worum geht es?"), 8, m_formular);
    m_beschreibung->setObjectName(QStringLiteral("beschreibungFeld"));
    m_beschreibung->setFrameShape(QFrame::StyledPanel);
    // Three lines of text plus 12 pixels: a line spacing of 16 gives 16 * 3 + 12 = 60.
    m_beschreibung->setMinimumHeight(QFontMetrics(m_beschreibung->font()).lineSpacing() * 3 + 12);
    connect(m_beschreibung, &WachsFeld::bearbeitet, this,
            [this](const QString& text) { schreiben([&](LoseAufgabe& a) { a.notiz = text; }); });
    spalte->addWidget(feld(tr("Beschreibung"), m_beschreibung));
    spalte->addWidget(feld(tr("Verlauf (mit Zeitstempel)"), baueVerlauf()));
    spalte->addStretch(1);
    return m_formular;
}

QWidget* LoseAufgabeEditor::baueVerlauf()
{
    auto* verlauf = new QWidget;
    auto* spalte = new QVBoxLayout(verlauf);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);
    auto* eingabe = new QHBoxLayout;
    eingabe->setSpacing(Kit::space::row);
    m_eintrag = new WachsFeld(tr("Neuer Eintrag …"), 4, verlauf);
    m_eintrag->setObjectName(QStringLiteral("eintragFeld"));
    m_eintrag->setFrameShape(QFrame::StyledPanel);
    // Lets eventFilter() see Return before the field turns it into a line break.
    m_eintrag->installEventFilter(this);
    connect(m_eintrag, &QPlainTextEdit::textChanged, this, &LoseAufgabeEditor::eintragKnopfPruefen);
    m_eintragKnopf = new QToolButton(verlauf);
    m_eintragKnopf->setObjectName(QStringLiteral("eintragKnopf"));
    m_eintragKnopf->setAutoRaise(true);
    m_eintragKnopf->setIcon(QIcon(symbolPixmap(QStringLiteral("plus.circle.fill"), 22,
                                               Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    m_eintragKnopf->setIconSize(QSize(22, 22));
    m_eintragKnopf->setToolTip(tr("Eintrag hinzufügen"));
    connect(m_eintragKnopf, &QToolButton::clicked, this, &LoseAufgabeEditor::eintragHinzufuegen);
    eingabe->addWidget(m_eintrag, 1, Qt::AlignTop);
    eingabe->addWidget(m_eintragKnopf, 0, Qt::AlignTop);
    spalte->addLayout(eingabe);
    m_verlaufLeer = Kit::textLabel(tr("Noch keine Einträge — z. B. Zwischenstände, Rückmeldungen."), Kit::Text::caption,
                                   verlauf);
    m_verlaufLeer->setObjectName(QStringLiteral("verlaufLeer"));
    Kit::setTextRole(m_verlaufLeer, Kit::Role::secondary);
    spalte->addWidget(m_verlaufLeer);
    // The first function builds a row for a key, the second fills an existing one. Both find their
    // entry through m_verlaufStellen and m_verlauf.
    m_verlaufZeilen = new ZeilenListe([this](const QString& s) { return machVerlaufZeile(s); },
                                      [this](QWidget* w, const QString& s) { verlaufZeileZeigen(w, s); }, verlauf);
    m_verlaufZeilen->setAbstand(Kit::space::row);
    spalte->addWidget(m_verlaufZeilen);
    // textChanged has not fired yet, so the button's first state is set by hand.
    eintragKnopfPruefen();
    return verlauf;
}

void LoseAufgabeEditor::baueFuss()
{
    QPushButton* loeschen = addKnopf(tr("Löschen"), false);
    loeschen->setObjectName(QStringLiteral("loeschenKnopf"));
    Kit::setTextRole(loeschen, Kit::Role::red);
    // Only a confirmed question closes the sheet; after any other answer it stays open with the
    // to-do unchanged.
    connect(loeschen, &QPushButton::clicked, this, &LoseAufgabeEditor::loeschenFragen);
    QPushButton* fertig = addFertig();
    fertig->setObjectName(QStringLiteral("fertigKnopf"));
    Kit::setProminent(fertig);
}

// Shows the stored state in all controls. If the to-do no longer exists, badge and form are hidden
// and the fields keep their last content.
void LoseAufgabeEditor::zeigen()
{
    const LoseAufgabe* a = aufgabe();
    // Numbers below 1 count as not assigned: 0 hides the badge, 7 shows "A-7".
    m_badge->setVisible(a && a->nummer >= 1);
    if (a)
        m_badge->setText(QStringLiteral("A-") + QString::number(a->nummer));
    m_formular->setVisible(a != nullptr);
    if (!a)
        return;
    Eingabeschutz::zeige(m_titel, a->titel);
    Eingabeschutz::zeige(m_kontext, m_kontext->findData(enumQString(a->kontext)));
    personenZeigen(*a);
    Eingabeschutz::zeige(m_fristAn, a->faellig.has_value());
    m_frist->setVisible(a->faellig.has_value());
    // Without a due date the hidden field is set to today, the same day that ticking the box would
    // store.
    m_frist->zeigen((a->faellig ? a->faellig->toDateTime() : Clock::now().toLocalTime()).date());
    m_aufwand->setWert(a->aufwandPT);
    m_beschreibung->folgen(a->notiz);
    verlaufZeigen(*a);
}

void LoseAufgabeEditor::personenZeigen(const LoseAufgabe& a)
{
    Eingabeschutz::auffrischen(m_verantwortlich, [this, id = a.verantwortlichId] {
        m_verantwortlich->clear();
        // Has to stay the first entry, since a to-do without a responsible person selects index 0
        // below.
        m_verantwortlich->addItem(tr("— niemand —"));
        for (const Person& p : m_personen.personen())
            m_verantwortlich->addItem(p.name, p.id);
        // An id that names no pool person stays stored; the picker then shows no entry.
        m_verantwortlich->setCurrentIndex(id ? m_verantwortlich->findData(*id) : 0);
    });
}

LoseAufgabeEditor::~LoseAufgabeEditor()
{
    // The effort typed last is written while the editor is still whole: the
    // focus would otherwise leave the field as the dialog goes, after it.
    if (m_aufwand) {
        // Losing the focus makes the field settle its value, which still reaches schreiben()
        // because the connection is intact here.
        m_aufwand->clearFocus();
        // The field is a child widget and is deleted only after this destructor body. Cutting its
        // signals keeps a late one from calling into an editor whose members are already gone.
        m_aufwand->disconnect(this);
    }
}

// Only marks the field: a red frame and a tooltip for text that is no number, neither for valid
// text. Storing is left to the festgelegt signal.
void LoseAufgabeEditor::aufwandGetippt(const QString& text)
{
    // While the user types, a form half written ("2,5 P" on its way to "2,5 PT") is not yet wrong.
    const bool tippt = m_aufwand->hasFocus() && m_aufwand->koennteLesen(text);
    // The leniency needs the focus; without it the text has to read as valid in full.
    if (tippt || m_aufwand->gelesen(text).gueltig) {
        m_aufwand->setStyleSheet({});
        m_aufwand->setToolTip({});
        return;
    }
    m_aufwand->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; }").arg(Kit::colour(Kit::Role::red, palette()).name()));
    m_aufwand->setToolTip(tr("Keine gültige Zahl — wird nicht gespeichert"));
}

void LoseAufgabeEditor::tagGewaehlt(const QDate& tag)
{
    const LoseAufgabe* a = aufgabe();
    if (!a || !tag.isValid())
        return;
    // The picker supplies only a day, so the time of day is carried over: a to-do due 3 May 15:30
    // moved to 10 May is due 10 May 15:30. Without a due date the current time is used.
    const QTime uhrzeit = (a->faellig ? a->faellig->toDateTime() : Clock::now()).toLocalTime().time();
    schreiben([&](LoseAufgabe& x) { x.faellig = Date::fromDateTime(QDateTime(tag, uhrzeit)); });
}

void LoseAufgabeEditor::verlaufZeigen(const LoseAufgabe& a)
{
    m_verlaufLeer->setVisible(a.verlauf.empty());
    // Newest first; equal times keep the stored order.
    m_verlauf = a.verlauf;
    // The swapped operands put later times first: entries at 9:00 (a), 11:00 (b) and 9:00 (c) come
    // out as b, a, c.
    std::stable_sort(m_verlauf.begin(), m_verlauf.end(), [](const NotizEintrag& x, const NotizEintrag& y) { return y.zeit < x.zeit; });
    std::vector<QUuid> ids;
    for (const NotizEintrag& e : m_verlauf)
        ids.push_back(e.id);
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    m_verlaufStellen = std::move(stellen);
    // Comes last because the row functions look up their entries in m_verlauf and
    // m_verlaufStellen, which must already match the new keys.
    m_verlaufZeilen->setZeilen(std::move(schluessel));
}

QWidget* LoseAufgabeEditor::machVerlaufZeile(const QString& schluessel)
{
    const QColor fuellung = Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.35);
    auto* zeile = new QFrame(m_formular);
    zeile->setObjectName(QStringLiteral("verlaufZeile"));
    zeile->setStyleSheet(QStringLiteral("QFrame#verlaufZeile { background: %1; border-radius: 6px; }")
                             .arg(fuellung.name(QColor::HexArgb)));
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(Kit::margins(Kit::space::medium));
    reihe->setSpacing(Kit::space::medium);
    auto* zeit = new QLabel(zeile);
    zeit->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(zeit, Kit::Role::secondary);
    zeit->setFixedWidth(112);
    zeit->setObjectName(QStringLiteral("verlaufZeit"));
    auto* text = Kit::textLabel(QString(), Kit::Text::callout, zeile);
    text->setObjectName(QStringLiteral("verlaufText"));
    auto* weg = new QToolButton(zeile);
    weg->setAutoRaise(true);
    weg->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), 14,
                                    Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    weg->setToolTip(tr("Eintrag löschen"));
    // The button remembers the entry's id, not its position, because positions shift as entries
    // are added or removed.
    const QUuid eintragId = m_verlauf[std::size_t(m_verlaufStellen.value(schluessel))].id;
    connect(weg, &QToolButton::clicked, this, [this, eintragId] {
        // Removes the entry at once, without a question.
        schreiben([&](LoseAufgabe& x) {
            std::erase_if(x.verlauf, [&](const NotizEintrag& n) { return n.id == eintragId; });
        });
    });
    reihe->addWidget(zeit, 0, Qt::AlignTop);
    reihe->addWidget(text, 1, Qt::AlignTop);
    reihe->addWidget(weg, 0, Qt::AlignTop);
    // New rows are filled by the same function that refreshes them later, so both show an entry
    // alike.
    verlaufZeileZeigen(zeile, schluessel);
    return zeile;
}

// Finds the labels by the object names given in machVerlaufZeile() and uses them unchecked; a
// rename has to be made in both places.
void LoseAufgabeEditor::verlaufZeileZeigen(QWidget* zeile, const QString& schluessel)
{
    const NotizEintrag& e = m_verlauf[std::size_t(m_verlaufStellen.value(schluessel))];
    zeile->findChild<QLabel*>(QStringLiteral("verlaufZeit"))->setText(DateText().skeleton(e.zeit.toDateTime(), u"yyyyMMMdHHmm"));
    zeile->findChild<QLabel*>(QStringLiteral("verlaufText"))->setText(e.text);
}

// Reads the labels of the rows on display, not the stored log.
QStringList LoseAufgabeEditor::verlaufTexte() const
{
    QStringList out;
    for (QWidget* w : m_verlaufZeilen->zeilen())
        out << w->findChild<QLabel*>(QStringLiteral("verlaufText"))->text();
    return out;
}

// The common way for field and log edits into the store. The change runs on a copy, so the stored
// to-do is never altered in place, and nothing happens when the to-do is gone.
void LoseAufgabeEditor::schreiben(const std::function<void(LoseAufgabe&)>& aenderung)
{
    const LoseAufgabe* a = aufgabe();
    if (!a)
        return;
    LoseAufgabe kopie = *a;
    aenderung(kopie);
    // An edit that changes nothing, such as choosing the context already set, does not reach the
    // store.
    if (kopie == *a)
        return;
    m_personen.updateLoseAufgabe(kopie);
}

void LoseAufgabeEditor::eintragKnopfPruefen()
{
    m_eintragKnopf->setEnabled(!ohneRandLeerzeichen(m_eintrag->text()).isEmpty());
}

void LoseAufgabeEditor::eintragHinzufuegen()
{
    // trimmed() also strips line breaks at both ends, so a line break after "ok" is not stored.
    // Empty text adds nothing, which lets done() call this without a check.
    const QString text = m_eintrag->text().trimmed();
    if (text.isEmpty())
        return;
    schreiben([&](LoseAufgabe& a) {
        a.verlauf.push_back(NotizEintrag::neu(text));
    });
    // Emptied so that the call from done() does not add the same entry a second time.
    m_eintrag->clear();
}

void LoseAufgabeEditor::loeschenFragen()
{
    const LoseAufgabe* a = aufgabe();
    const QString text = tr("„%1“ wird gelöscht — samt Notizen und Verlauf.").arg(isoliert(a ? a->titel : QString()));
    if (ModalQuestion::ask(this, {.title = tr("Aufgabe löschen?"), .text = text, .confirmText = tr("Löschen"),
                                  .destructive = true})
        != ModalQuestion::Answer::confirm)
        return;
    // Fetched only after the answer, because the store may have changed while the question was
    // open. The pointer taken before it is not used again.
    auto liste = m_personen.loseAufgaben();
    std::erase_if(liste, [&](const LoseAufgabe& x) { return x.id == m_id; });
    m_personen.setLoseAufgaben(std::move(liste));
    m_personen.save();
    // Closing comes after the removal: done() still tries to write pending input, but schreiben()
    // then finds no to-do and drops it.
    accept();
}

bool LoseAufgabeEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Return adds the entry; Shift+Return makes a new line.
    if (watched == m_eintrag && event->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(event);
        // Key_Enter is the key on the number pad, Key_Return the main one; both add the entry.
        if ((taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)
            && !(taste->modifiers() & Qt::ShiftModifier)) {
            eintragHinzufuegen();
            // Marks the key as handled, otherwise the field would insert a line break as well.
            return true;
        }
    }
    return SheetFrame::eventFilter(watched, event);
}

// In a dialog both accept() and reject() lead here, so leaving with Escape keeps the typed text
// too.
void LoseAufgabeEditor::done(int ergebnis)
{
    // The field being typed in saves first: adding the entry shows the stored to-do again.
    feldVerlassen();
    // An entry typed but not yet added is kept, as every other field of the sheet.
    eintragHinzufuegen();
    SheetFrame::done(ergebnis);
}

} // namespace kx
