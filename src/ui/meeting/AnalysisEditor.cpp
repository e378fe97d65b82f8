/*
 * Shows the AI analysis of a meeting as editable fields and writes each edit straight into the
 * stored record through the session handle. Other devices can change the same analysis meanwhile,
 * so each row of a list remembers which entry it stands for, and zeigen() matches rows and entries
 * anew before it touches a widget. It then either rebuilds the content or, while the user is in a
 * text field, updates the fields in place and postpones the rebuild. Text typed into an entry that
 * has vanished is named in a line below its list, and that notice survives a rebuild.
 */
#include "ui/meeting/AnalysisEditor.h"

#include "model/TextMatch.h"
#include "stores/SessionStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/NichtUebernommen.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/SessionHandle.h"
#include "ui/meeting/TodoRow.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/people/PersonHinweisButton.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

std::size_t index(AnalysisEditor::Liste l)
{
    return std::size_t(l);
}

constexpr std::array alleListen{AnalysisEditor::Liste::teilnehmer, AnalysisEditor::Liste::entscheidungen,
                                AnalysisEditor::Liste::offeneFragen, AnalysisEditor::Liste::empfehlungen};

QPushButton* plusKnopf(const QString& text, QWidget* parent)
{
    auto* k = new QPushButton(symbolIcon(QStringLiteral("plus.circle")), text, parent);
    k->setFlat(true);
    k->setFont(Kit::font(Kit::Text::callout, parent->font()));
    k->setCursor(Qt::PointingHandCursor);
    Kit::setTextRole(k, Kit::Role::accent);
    return k;
}

} // namespace

AnalysisEditor::AnalysisEditor(const SessionHandle& handle, QWidget* parent)
    : QWidget(parent), m_handle(handle), m_rahmen(new QVBoxLayout(this))
{
    m_rahmen->setContentsMargins({});
}

// Maps the enum to the vector in the analysis, so building, matching, editing and deleting are
// written once for all four lists.
std::vector<QString>& AnalysisEditor::liste(Analysis& a, Liste l)
{
    switch (l) {
    case Liste::teilnehmer: return a.teilnehmer;
    case Liste::entscheidungen: return a.entscheidungen;
    case Liste::offeneFragen: return a.offeneFragen;
    case Liste::empfehlungen: return a.empfehlungen;
    }
    return a.teilnehmer;
}

const std::vector<QString>& AnalysisEditor::liste(const Analysis& a, Liste l)
{
    // The cast only reuses the switch above; the result is const again, so nothing is written
    // through it.
    return liste(const_cast<Analysis&>(a), l);
}

// Collects one part of each row, chosen by a member pointer, in the order of the rows. Null parts
// are skipped, so the result can be shorter than the list, as with hints when no person store is
// set.
template<class Teil>
QList<Teil*> AnalysisEditor::teile(Liste l, Teil* Zeile::*teil) const
{
    QList<Teil*> alle;
    for (const Zeile& z : m_zeilen[index(l)])
        if (z.*teil)
            alle << z.*teil;
    return alle;
}

QList<WachsFeld*> AnalysisEditor::felder(Liste l) const
{
    return teile(l, &Zeile::feld);
}

QList<QWidget*> AnalysisEditor::loeschKnoepfe(Liste l) const
{
    return teile(l, &Zeile::weg);
}

QList<PersonHinweisButton*> AnalysisEditor::personHinweise(Liste l) const
{
    return teile(l, &Zeile::hinweis);
}

QLabel* AnalysisEditor::verloren(Liste l) const
{
    return m_verlorenZeile[index(l)];
}

QLabel* AnalysisEditor::todoVerloren() const
{
    return m_verlorenZeile[todoZeile];
}

void AnalysisEditor::setPersonen(const PersonStore& personen, std::function<std::vector<Beteiligter>()> beteiligte)
{
    // Only the address is kept, so the store has to outlive the editor.
    m_personen = &personen;
    m_beteiligte = std::move(beteiligte);
    m_form.reset(); // the next showing builds the rows with their hints
}

void AnalysisEditor::hinweiseZeigen()
{
    if (!m_personen)
        return;
    const std::vector<Beteiligter> beteiligte = m_beteiligte ? m_beteiligte() : std::vector<Beteiligter>{};
    for (const Liste l : alleListen) {
        const auto& werte = m_bekannt[index(l)];
        // The name comes from m_bekannt at the row's present position. A row that has lost its
        // entry passes an empty name, because its old position may now belong to another entry.
        for (const Zeile& z : m_zeilen[index(l)])
            if (z.hinweis)
                z.hinweis->zeigen(z.stelle ? werte[*z.stelle] : QString(), beteiligte);
    }
    for (TodoRow* row : std::as_const(m_todoRows))
        row->setPersonen(*m_personen, beteiligte);
}

QPushButton* AnalysisEditor::hinzufuegen(Liste l) const
{
    return m_hinzu[index(l)];
}

AnalysisEditor::Form AnalysisEditor::formVon(const Analysis& a)
{
    Form f;
    for (const Todo& t : a.todos)
        f.todos.emplace_back(t.id, t.done, t.fristDatum.has_value());
    for (const Thema& t : a.themen)
        f.themen.push_back(t.id);
    // Without topics the summary alone decides whether there is a course section, so a change
    // between empty and filled needs a rebuild.
    f.summaryLeer = a.summary.isEmpty();
    return f;
}

// Brings the widgets up to the given analysis. The rows are matched first, then lost input is
// named, and only then may a rebuild follow, since it discards the fields that still hold that
// input.
void AnalysisEditor::zeigen(const Analysis& a)
{
    for (const Liste l : alleListen) {
        abgleichen(l, liste(a, l));
        // Once the user is out of a field, its text is the one peers will hold.
        for (Zeile& z : m_zeilen[index(l)])
            if (z.stelle && !Eingabeschutz::hatTastatur(z.feld))
                z.herkunft = m_bekannt[index(l)][*z.stelle];
    }
    verloreneNennen(a);
    const Form form = formVon(a);
    // On the first showing and after setPersonen() m_form is empty and differs from every form,
    // which forces a build.
    const bool umbau = m_form != form || !zeilenAnOrt();
    if (umbau && !imTextfeld()) {
        m_form = form;
        aufbauen(a);
        hinweiseZeigen();
        neuesTodoFokussieren();
        return;
    }
    felderFolgen(a);
    hinweiseZeigen();
    if (umbau) {
        // Rebuilt under the user, the field being typed in would go with its
        // cursor and undo: the rows follow once the analysis is left.
        Eingabeschutz::auffrischen(this, [this] {
            // Read again from the handle, because the analysis passed in may be outdated by then.
            // m_form was not updated above, so the need to rebuild is noticed again.
            const Session s = m_handle.current();
            if (s.analysis)
                zeigen(*s.analysis);
        });
        return;
    }
    verlaufFolgen(a);
}

// Carries the position of each row over from the known list to the new one. For three entries and
// a result of {0, none, 1}, the third row moves from position 2 to 1, and the second no longer has
// an entry.
void AnalysisEditor::abgleichen(Liste l, const std::vector<QString>& jetzt)
{
    std::vector<QString>& bekannt = m_bekannt[index(l)];
    if (bekannt == jetzt)
        return;
    // The known list once more, but with the text each entry had before it was edited here. It
    // lets an entry be recognised by that earlier text as well.
    std::vector<QString> frueher = bekannt;
    for (const Zeile& z : m_zeilen[index(l)])
        if (z.stelle)
            frueher[*z.stelle] = z.herkunft;
    const std::vector<std::optional<std::size_t>> stellen = eintragsStellen(bekannt, jetzt, frueher);
    for (Zeile& z : m_zeilen[index(l)]) {
        // A row that has lost its entry does not get one back; it waits for the rebuild.
        if (!z.stelle)
            continue;
        const std::size_t alt = *z.stelle;
        z.stelle = stellen[alt];
        // Not typed here: the text came from elsewhere.
        if (z.stelle && jetzt[*z.stelle] != bekannt[alt])
            z.herkunft = jetzt[*z.stelle];
    }
    // Replaced last, because the loop above still compares the new texts with the old ones.
    bekannt = jetzt;
}

// True if row i stands for entry i in each list and the numbers agree. Three rows for two entries
// fail on the count, two swapped entries on the position, and so does a row without an entry.
bool AnalysisEditor::zeilenAnOrt() const
{
    for (const Liste l : alleListen) {
        const std::vector<Zeile>& zeilen = m_zeilen[index(l)];
        if (zeilen.size() != m_bekannt[index(l)].size())
            return false;
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            if (zeilen[i].stelle != i)
                return false;
    }
    return true;
}

// Finds the present position of the row to which a field or button belongs. It matches against the
// stored record and not the one last shown, because a sync may have moved entries since; a stale
// index would write to or delete a different entry.
std::optional<std::size_t> AnalysisEditor::gespeicherteStelle(Liste l, const QObject* teil)
{
    const Session* s = m_handle.store().session(m_handle.id());
    if (!s) {
        // The meeting itself is gone: told as every write to it is.
        NichtUebernommen::melden(this, m_handle.store(), m_handle.id());
        return std::nullopt;
    }
    // A session without an analysis counts as an empty list, so the rows lose their entries and
    // nothing is written.
    abgleichen(l, s->analysis ? liste(*s->analysis, l) : std::vector<QString>{});
    for (const Zeile& z : m_zeilen[index(l)])
        if (z.feld == teil || z.weg == teil)
            return z.stelle;
    return std::nullopt;
}

void AnalysisEditor::eintragGetippt(Liste l, const WachsFeld* feld, const QString& text)
{
    const std::optional<std::size_t> stelle = gespeicherteStelle(l, feld);
    if (!stelle) {
        // The entry gone, not the meeting (told already): what was typed is named.
        if (const QString getippt = TextMatch::horizontalGetrimmt(text); m_handle.stored() && !getippt.isEmpty())
            verlorenMelden(index(l), getippt);
        return;
    }
    if (m_handle.writeAnalysis(this, [&](Analysis& x) { liste(x, l)[*stelle] = text; })) {
        // Noted as known at once, so that a later comparison does not take the typed text for a
        // change from elsewhere. herkunft keeps the earlier text until the keyboard has left the
        // field. The write succeeded, so an older notice is cleared too.
        m_bekannt[index(l)][*stelle] = text;
        verlorenMelden(index(l), std::nullopt);
    }
}

void AnalysisEditor::eintragLoeschen(Liste l, const QObject* knopf)
{
    // An entry gone meanwhile is not looked for elsewhere: its row goes with the next rebuild.
    if (const std::optional<std::size_t> stelle = gespeicherteStelle(l, knopf))
        m_handle.writeAnalysis(this, [&](Analysis& x) {
            // Only the stored entry is removed here. The row stays until zeigen() finds more rows
            // than entries and rebuilds.
            auto& v = liste(x, l);
            v.erase(v.begin() + qsizetype(*stelle));
        });
}

void AnalysisEditor::verloreneNennen(const Analysis& a)
{
    const QWidget* fokus = QApplication::focusWidget();
    for (const Liste l : alleListen)
        for (const Zeile& z : m_zeilen[index(l)])
            if (z.feld == fokus && !z.stelle)
                if (const QString getippt = Eingabeschutz::inArbeit(m_inhalt); !getippt.isEmpty())
                    verlorenMelden(index(l), getippt);
    for (TodoRow* row : std::as_const(m_todoRows))
        if (std::ranges::find(a.todos, row->todoId(), &Todo::id) == a.todos.end())
            if (const QString getippt = Eingabeschutz::inArbeit(row); !getippt.isEmpty())
                verlorenMelden(todoZeile, getippt);
}

void AnalysisEditor::verlorenMelden(std::size_t zeile, const std::optional<QString>& text)
{
    // Kept besides the label, because a rebuild makes new labels and calls this again with the
    // kept text. Without a text the notice is cleared.
    m_verloren[zeile] = text;
    std::optional<QString> meldung;
    if (text && zeile == todoZeile)
        meldung = tr("Das ToDo wurde gelöscht, während du es bearbeitet hast: „%1“ ist nicht gespeichert.").arg(*text);
    else if (text)
        meldung = tr("Der Eintrag wurde gelöscht oder ersetzt, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.")
                      .arg(*text);
    FehlerZeile::melder(m_verlorenZeile[zeile])(meldung);
}

// True while the focus is in something that takes typing within the content. A focused button does
// not count, so a click on delete or add can rebuild at once.
bool AnalysisEditor::imTextfeld() const
{
    const QWidget* fokus = QApplication::focusWidget();
    return m_inhalt && fokus && m_inhalt->isAncestorOf(fokus)
           && (qobject_cast<const QPlainTextEdit*>(fokus) || qobject_cast<const QLineEdit*>(fokus)
               || qobject_cast<const QAbstractSpinBox*>(fokus));
}

void AnalysisEditor::felderFolgen(const Analysis& a)
{
    // The summary field exists here: zeigen() gets this far only if the content is up to date or
    // the focus is inside it, and both need a finished build.
    m_summary->folgen(a.summary);
    // By entry: a row whose entry is gone keeps what it shows until the rebuild takes it.
    for (const Liste l : alleListen)
        for (const Zeile& z : m_zeilen[index(l)])
            if (z.stelle)
                z.feld->folgen(m_bekannt[index(l)][*z.stelle]);
    // By id: a row added or removed by a sync before the rebuild moves the others.
    for (TodoRow* row : std::as_const(m_todoRows)) {
        const auto t = std::ranges::find(a.todos, row->todoId(), &Todo::id);
        if (t != a.todos.end())
            row->folgen(*t);
    }
}

// The course is read-only: changed topics (a sync, a new run) replace it in
// its place, and the fields around it keep what is typed in them.
void AnalysisEditor::verlaufFolgen(const Analysis& a)
{
    // Without a section there is nothing to replace. One that has to appear or go changes the form
    // as well and is left to the rebuild.
    if (a.themen == m_themen || !m_verlauf)
        return;
    // Saved first, because verlaufMachen() points m_verlauf to the new widget.
    QWidget* alt = m_verlauf;
    QWidget* neu = verlaufMachen(a);
    // replaceWidget() hands back the layout item of the old widget, which now belongs to the
    // caller. Deleting the item does not delete the widget, so that follows separately.
    delete m_inhalt->layout()->replaceWidget(alt, neu);
    alt->hide();
    alt->deleteLater();
}

QWidget* AnalysisEditor::kopf(const QString& titel, const QString& icon, QWidget* rechts)
{
    auto* w = new QWidget;
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins(0, Kit::space::small, 0, 0);
    reihe->setSpacing(Kit::space::row);
    const QFont schrift = Kit::bold(Kit::font(Kit::Text::title3, font()));
    auto* symbol = new QLabel;
    // The symbol is made as tall as the title's font, so both grow together.
    const int px = QFontMetrics(schrift).height();
    symbol->setPixmap(symbolPixmap(icon, px, Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    auto* text = new QLabel(titel);
    text->setFont(schrift);
    reihe->addWidget(symbol);
    reihe->addWidget(text);
    reihe->addStretch(1);
    if (rechts)
        reihe->addWidget(rechts);
    return w;
}

void AnalysisEditor::aufbauen(const Analysis& a)
{
    // Rows may be rebuilt from their own click: the old content goes once the click is done.
    if (m_inhalt) {
        m_inhalt->hide();
        m_inhalt->deleteLater();
    }
    // The rows hold plain pointers into the old content. They are dropped now, before the deferred
    // deletion makes them invalid.
    for (auto& z : m_zeilen)
        z.clear();
    m_todoRows.clear();

    m_inhalt = new QWidget(this);
    auto* spalte = new QVBoxLayout(m_inhalt);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::medium);

    auto* editierbar = new QLabel(tr("editierbar"));
    editierbar->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(editierbar, Kit::Role::secondary);
    spalte->addWidget(kopf(tr("Zusammenfassung"), QStringLiteral("doc.plaintext"), editierbar));
    m_summary = new WachsFeld(tr("Zusammenfassung …"), 30);
    m_summary->setObjectName(QStringLiteral("summaryFeld"));
    // Filled before the signal is connected, so the initial text cannot come back as an edit.
    m_summary->folgen(a.summary);
    connect(m_summary, &WachsFeld::bearbeitet, this, [this](const QString& text) {
        m_handle.writeAnalysis(this, [&](Analysis& x) { x.summary = text; });
    });
    spalte->addWidget(m_summary);

    listeAufbauen(spalte, a, Liste::teilnehmer, tr("Teilnehmer"), QStringLiteral("person.2"), tr("Name"));
    verlaufAufbauen(spalte, a);
    listeAufbauen(spalte, a, Liste::entscheidungen, tr("Entscheidungen"), QStringLiteral("checkmark.seal"),
                  tr("Entscheidung"));
    todosAufbauen(spalte, a);
    listeAufbauen(spalte, a, Liste::offeneFragen, tr("Offene Fragen"), QStringLiteral("questionmark.circle"),
                  tr("Frage"));
    listeAufbauen(spalte, a, Liste::empfehlungen, tr("Empfehlungen"), QStringLiteral("lightbulb"),
                  tr("Empfehlung"));
    m_rahmen->addWidget(m_inhalt);
}

void AnalysisEditor::listeAufbauen(QVBoxLayout* spalte, const Analysis& a, Liste l, const QString& titel,
                                   const QString& icon, const QString& platzhalter)
{
    spalte->addWidget(kopf(titel, icon));
    const auto& werte = liste(a, l);
    // Set together with the rows: row i starts at position i with the same text as its origin.
    // zeilenAnOrt() and abgleichen() build on that.
    m_bekannt[index(l)] = werte;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(Kit::space::medium);
        auto* punkt = new QLabel(QStringLiteral("•"));
        Kit::setTextRole(punkt, Kit::Role::secondary);
        auto* feld = new WachsFeld(platzhalter, 12);
        feld->folgen(werte[i]);
        // The field is captured and not i, because the entry may have moved by the time something
        // is typed; gespeicherteStelle() finds where it is then. The delete button below works the
        // same way.
        connect(feld, &WachsFeld::bearbeitet, this, [this, l, feld](const QString& text) { eintragGetippt(l, feld, text); });
        auto* weg = new QToolButton;
        weg->setIcon(symbolIcon(QStringLiteral("trash")));
        weg->setAutoRaise(true);
        weg->setToolTip(tr("Eintrag aus der KI-Auswertung entfernen"));
        weg->setAccessibleName(weg->toolTip());
        connect(weg, &QToolButton::clicked, this, [this, l, weg] { eintragLoeschen(l, weg); });
        reihe->addWidget(punkt, 0, Qt::AlignTop);
        reihe->addWidget(feld, 1);
        PersonHinweisButton* hinweis = m_personen ? new PersonHinweisButton(*m_personen) : nullptr;
        if (hinweis)
            reihe->addWidget(hinweis, 0, Qt::AlignTop);
        reihe->addWidget(weg, 0, Qt::AlignTop);
        spalte->addLayout(reihe);
        m_zeilen[index(l)].push_back({feld, weg, hinweis, i, werte[i]});
    }
    m_verlorenZeile[index(l)] = FehlerZeile::neu(QStringLiteral("verloren%1").arg(index(l)));
    spalte->addWidget(m_verlorenZeile[index(l)]);
    verlorenMelden(index(l), m_verloren[index(l)]);
    auto* hinzu = plusKnopf(tr("Hinzufügen"), this);
    // Appends an empty entry to the stored list only. The row for it comes with the next showing,
    // when the number of entries no longer fits the rows.
    connect(hinzu, &QPushButton::clicked, this,
            [this, l] { m_handle.writeAnalysis(this, [&](Analysis& x) { liste(x, l).push_back(QString()); }); });
    // The button was created with the editor as parent for its font. Adding it to the column moves
    // it into m_inhalt, so it goes away with the old content.
    spalte->addWidget(hinzu, 0, Qt::AlignLeft);
    m_hinzu[index(l)] = hinzu;
}

void AnalysisEditor::verlaufAufbauen(QVBoxLayout* spalte, const Analysis& a)
{
    // Cleared before the early return, since the old section goes with the old content and
    // verlaufFolgen() must not find a pointer to it.
    m_verlauf = nullptr;
    m_verlaufHinweis = nullptr;
    if (a.themen.empty() && a.summary.isEmpty())
        return;
    spalte->addWidget(verlaufMachen(a));
}

QWidget* AnalysisEditor::verlaufMachen(const Analysis& a)
{
    // Remembers the topics in full. The form compares only their ids, so a changed title or point
    // is noticed through this copy.
    m_themen = a.themen;
    m_verlaufHinweis = nullptr;
    m_verlauf = new QWidget;
    m_verlauf->setObjectName(QStringLiteral("verlauf"));
    auto* v = new QVBoxLayout(m_verlauf);
    v->setContentsMargins({});
    v->setSpacing(Kit::space::small);
    v->addWidget(kopf(tr("Verlauf"), QStringLiteral("list.bullet.rectangle")));
    // No topics at this point means that there is a summary without them; with both empty
    // verlaufAufbauen() makes no section.
    if (a.themen.empty()) {
        m_verlaufHinweis = new QLabel(tr("Diese Auswertung stammt aus einer älteren Fassung und enthält keinen "
                                         "gegliederten Verlauf. „KI-Protokoll → erneut“ ergänzt ihn."));
        m_verlaufHinweis->setObjectName(QStringLiteral("verlaufHinweis"));
        m_verlaufHinweis->setWordWrap(true);
        m_verlaufHinweis->setFont(Kit::font(Kit::Text::callout, font()));
        Kit::setTextRole(m_verlaufHinweis, Kit::Role::secondary);
        v->addWidget(m_verlaufHinweis);
    }
    const QFont callout = Kit::font(Kit::Text::callout, font());
    for (const Thema& t : a.themen) {
        auto* block = new QVBoxLayout;
        block->setContentsMargins(0, Kit::space::row, 0, Kit::space::row);
        block->setSpacing(Kit::space::small);
        auto* titelZeile = new QHBoxLayout;
        titelZeile->setSpacing(Kit::space::row);
        auto* titel = new QLabel(t.titel);
        // QLabel would otherwise guess the format, and text that looks like markup would be
        // rendered and not shown as it stands.
        titel->setTextFormat(Qt::PlainText);
        titel->setFont(Kit::font(Kit::Text::headline, font()));
        titel->setWordWrap(true);
        titelZeile->addWidget(titel, 0, Qt::AlignBaseline);
        if (t.zeitmarke && !t.zeitmarke->isEmpty()) {
            auto* marke = new QLabel(*t.zeitmarke);
            marke->setTextFormat(Qt::PlainText);
            marke->setFont(Kit::monospaced(Kit::font(Kit::Text::caption2, font())));
            Kit::setTextRole(marke, Kit::Role::tertiary);
            titelZeile->addWidget(marke, 0, Qt::AlignBaseline);
        }
        titelZeile->addStretch(1);
        block->addLayout(titelZeile);
        for (const QString& punkt : t.punkte) {
            auto* zeile = new QHBoxLayout;
            zeile->setSpacing(Kit::space::row);
            auto* dot = new QLabel(QStringLiteral("·"));
            Kit::setTextRole(dot, Kit::Role::tertiary);
            auto* text = new QLabel(punkt);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setFont(callout);
            zeile->addWidget(dot, 0, Qt::AlignTop);
            zeile->addWidget(text, 1);
            block->addLayout(zeile);
        }
        if (!t.ergebnis.isEmpty()) {
            auto* zeile = new QHBoxLayout;
            zeile->setContentsMargins(0, Kit::space::tiny, 0, 0);
            zeile->setSpacing(Kit::space::row);
            auto* pfeil = new QLabel;
            pfeil->setPixmap(symbolPixmap(QStringLiteral("arrow.turn.down.right"), Kit::symbolPixels(9),
                                          Kit::colour(Kit::Role::green, palette()), devicePixelRatioF()));
            QFont mittel = callout;
            mittel.setWeight(QFont::Medium);
            auto* text = new QLabel(t.ergebnis);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setFont(mittel);
            zeile->addWidget(pfeil, 0, Qt::AlignTop);
            zeile->addWidget(text, 1);
            block->addLayout(zeile);
        }
        v->addLayout(block);
    }
    return m_verlauf;
}

// Typing right after "add" fills the new item instead of pressing the button again.
void AnalysisEditor::neuesTodoFokussieren()
{
    // The pending id is cleared whether or not a row matches, so one press of the button moves the
    // focus at most once.
    const QUuid neu = std::exchange(m_neuesTodo, {});
    if (neu.isNull())
        return;
    for (TodoRow* row : std::as_const(m_todoRows))
        if (row->todoId() == neu) {
            m_inhalt->show(); // the rebuilt content would show only on the next turn
            row->findChild<WachsFeld*>(QStringLiteral("textFeld"))->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void AnalysisEditor::todosAufbauen(QVBoxLayout* spalte, const Analysis& a)
{
    spalte->addWidget(kopf(tr("ToDos"), QStringLiteral("checklist")));
    for (const Todo& t : a.todos) {
        auto* row = new TodoRow(t, m_handle);
        connect(row, &TodoRow::freieAufgabe, this, [this](const Todo& todo) { Q_EMIT freieAufgaben({todo}); });
        // The row reports both cases: a text that could not be stored, and no text, which clears
        // the notice.
        connect(row, &TodoRow::nichtGespeichert, this,
                [this](const std::optional<QString>& getippt) { verlorenMelden(todoZeile, getippt); });
        spalte->addWidget(row);
        m_todoRows << row;
    }
    m_verlorenZeile[todoZeile] = FehlerZeile::neu(QStringLiteral("todoVerloren"));
    spalte->addWidget(m_verlorenZeile[todoZeile]);
    // A notice from before the rebuild is put on the new label.
    verlorenMelden(todoZeile, m_verloren[todoZeile]);
    m_todoHinzu = plusKnopf(tr("ToDo hinzufügen"), this);
    m_todoHinzu->setObjectName(QStringLiteral("todoHinzufuegen"));
    connect(m_todoHinzu, &QPushButton::clicked, this, [this] {
        m_neuesTodo = QUuid::createUuid();
        m_handle.writeAnalysis(this, [this](Analysis& x) {
            Todo t;
            t.id = m_neuesTodo;
            x.todos.push_back(t);
        });
    });
    spalte->addWidget(m_todoHinzu, 0, Qt::AlignLeft);
}

} // namespace kx
