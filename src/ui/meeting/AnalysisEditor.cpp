#include "ui/meeting/AnalysisEditor.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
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
    return liste(const_cast<Analysis&>(a), l);
}

QList<WachsFeld*> AnalysisEditor::felder(Liste l) const
{
    return m_felder[index(l)];
}

QList<QWidget*> AnalysisEditor::loeschKnoepfe(Liste l) const
{
    return m_loeschKnoepfe[index(l)];
}

QList<PersonHinweisButton*> AnalysisEditor::personHinweise(Liste l) const
{
    return m_hinweise[index(l)];
}

void AnalysisEditor::setPersonen(const PersonStore& personen, std::function<std::vector<Beteiligter>()> beteiligte)
{
    m_personen = &personen;
    m_beteiligte = std::move(beteiligte);
    m_form.reset(); // the next showing builds the rows with their hints
}

void AnalysisEditor::hinweiseZeigen(const Analysis& a)
{
    if (!m_personen)
        return;
    const std::vector<Beteiligter> beteiligte = m_beteiligte ? m_beteiligte() : std::vector<Beteiligter>{};
    for (const Liste l : {Liste::teilnehmer, Liste::entscheidungen, Liste::offeneFragen, Liste::empfehlungen}) {
        const auto& werte = liste(a, l);
        for (qsizetype i = 0; i < m_hinweise[index(l)].size() && std::size_t(i) < werte.size(); ++i)
            m_hinweise[index(l)][i]->zeigen(werte[std::size_t(i)], beteiligte);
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
    for (const Liste l : {Liste::teilnehmer, Liste::entscheidungen, Liste::offeneFragen, Liste::empfehlungen})
        f.laengen[index(l)] = liste(a, l).size();
    for (const Todo& t : a.todos)
        f.todos.emplace_back(t.id, t.done, t.fristDatum.has_value());
    for (const Thema& t : a.themen)
        f.themen.push_back(t.id);
    f.summaryLeer = a.summary.isEmpty();
    return f;
}

void AnalysisEditor::zeigen(const Analysis& a)
{
    const Form form = formVon(a);
    const bool umbau = m_form != form;
    if (umbau && !imTextfeld()) {
        m_form = form;
        aufbauen(a);
        hinweiseZeigen(a);
        neuesTodoFokussieren();
        return;
    }
    felderFolgen(a);
    if (umbau) {
        // Rebuilt under the user, the field being typed in would go with its
        // cursor and undo: the rows follow once the analysis is left.
        Eingabeschutz::auffrischen(this, [this] {
            const Session s = m_handle.current();
            if (s.analysis)
                zeigen(*s.analysis);
        });
        return;
    }
    verlaufFolgen(a);
    hinweiseZeigen(a);
}

bool AnalysisEditor::imTextfeld() const
{
    const QWidget* fokus = QApplication::focusWidget();
    return m_inhalt && fokus && m_inhalt->isAncestorOf(fokus)
           && (qobject_cast<const QPlainTextEdit*>(fokus) || qobject_cast<const QLineEdit*>(fokus)
               || qobject_cast<const QAbstractSpinBox*>(fokus));
}

void AnalysisEditor::felderFolgen(const Analysis& a)
{
    m_summary->folgen(a.summary);
    for (const Liste l : {Liste::teilnehmer, Liste::entscheidungen, Liste::offeneFragen, Liste::empfehlungen}) {
        const auto& werte = liste(a, l);
        for (qsizetype i = 0; i < m_felder[index(l)].size() && std::size_t(i) < werte.size(); ++i)
            m_felder[index(l)][i]->folgen(werte[std::size_t(i)]);
    }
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
    if (a.themen == m_themen || !m_verlauf)
        return;
    QWidget* alt = m_verlauf;
    QWidget* neu = verlaufMachen(a);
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
    for (auto& f : m_felder)
        f.clear();
    for (auto& k : m_loeschKnoepfe)
        k.clear();
    for (auto& h : m_hinweise)
        h.clear();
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
    for (std::size_t i = 0; i < werte.size(); ++i) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(Kit::space::medium);
        auto* punkt = new QLabel(QStringLiteral("•"));
        Kit::setTextRole(punkt, Kit::Role::secondary);
        auto* feld = new WachsFeld(platzhalter, 12);
        feld->folgen(werte[i]);
        connect(feld, &WachsFeld::bearbeitet, this, [this, l, i](const QString& text) {
            m_handle.writeAnalysis(this, [&](Analysis& x) {
                auto& v = liste(x, l);
                if (i < v.size())
                    v[i] = text;
            });
        });
        auto* weg = new QToolButton;
        weg->setIcon(symbolIcon(QStringLiteral("trash")));
        weg->setAutoRaise(true);
        weg->setToolTip(tr("Eintrag aus der KI-Auswertung entfernen"));
        weg->setAccessibleName(weg->toolTip());
        connect(weg, &QToolButton::clicked, this, [this, l, i] {
            m_handle.writeAnalysis(this, [&](Analysis& x) {
                auto& v = liste(x, l);
                if (i < v.size())
                    v.erase(v.begin() + qsizetype(i));
            });
        });
        reihe->addWidget(punkt, 0, Qt::AlignTop);
        reihe->addWidget(feld, 1);
        if (m_personen) {
            auto* hinweis = new PersonHinweisButton(*m_personen);
            reihe->addWidget(hinweis, 0, Qt::AlignTop);
            m_hinweise[index(l)] << hinweis;
        }
        reihe->addWidget(weg, 0, Qt::AlignTop);
        spalte->addLayout(reihe);
        m_felder[index(l)] << feld;
        m_loeschKnoepfe[index(l)] << weg;
    }
    auto* hinzu = plusKnopf(tr("Hinzufügen"), this);
    connect(hinzu, &QPushButton::clicked, this,
            [this, l] { m_handle.writeAnalysis(this, [&](Analysis& x) { liste(x, l).push_back(QString()); }); });
    spalte->addWidget(hinzu, 0, Qt::AlignLeft);
    m_hinzu[index(l)] = hinzu;
}

void AnalysisEditor::verlaufAufbauen(QVBoxLayout* spalte, const Analysis& a)
{
    m_verlauf = nullptr;
    m_verlaufHinweis = nullptr;
    if (a.themen.empty() && a.summary.isEmpty())
        return;
    spalte->addWidget(verlaufMachen(a));
}

QWidget* AnalysisEditor::verlaufMachen(const Analysis& a)
{
    m_themen = a.themen;
    m_verlaufHinweis = nullptr;
    m_verlauf = new QWidget;
    m_verlauf->setObjectName(QStringLiteral("verlauf"));
    auto* v = new QVBoxLayout(m_verlauf);
    v->setContentsMargins({});
    v->setSpacing(Kit::space::small);
    v->addWidget(kopf(tr("Verlauf"), QStringLiteral("list.bullet.rectangle")));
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
        spalte->addWidget(row);
        m_todoRows << row;
    }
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
