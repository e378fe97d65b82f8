/*
 * Builds the whole help page once, in the constructor: karte turns a list of title and text pairs
 * into a card, with each row made by schritt where the rows are numbered and by textSpalte where
 * they are not. The cards stand above the version card in one column of limited width, which a
 * scroll area shows. Texts are translated as the page is built, so a page already open keeps its
 * language.
 */
#include "app/HilfeView.h"

#include "app/VersionsInfoView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int columnWidth = 820;

// A white number on an accent disc.
class NummerMarke : public QWidget {
public:
    // The number is painted, not held in a label, so the accessible name is what gives it to a
    // screen reader.
    NummerMarke(int nummer, QWidget* parent)
        : QWidget(parent)
        , m_nummer(nummer)
    {
        setFixedSize(20, 20);
        setAccessibleName(QString::number(nummer));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Colours are taken from the palette at each paint, so a repaint after a palette change
        // shows the new ones.
        painter.setBrush(Kit::colour(Kit::Role::accent, palette()));
        painter.drawEllipse(rect());
        // Text is drawn with the pen, which was switched off to keep the disc without an outline;
        // it has to be set again before drawText.
        painter.setPen(Kit::colour(Kit::Role::onAccent, palette()));
        painter.setFont(Kit::bold(Kit::font(Kit::Text::caption, font())));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_nummer));
    }

private:
    int m_nummer;
};

// Stacks a semibold title over a secondary text, both wrapping to the width the column gets. The
// widget belongs to the given parent.
QWidget* textSpalte(const QString& titel, const QString& text, QWidget* parent)
{
    auto* spalte = new QWidget(parent);
    auto* stack = new QVBoxLayout(spalte);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::tiny);
    auto* kopf = new QLabel(titel, spalte);
    kopf->setFont(Kit::semibold(Kit::font(Kit::Text::callout, spalte->font())));
    auto* rumpf = new QLabel(text, spalte);
    rumpf->setFont(Kit::font(Kit::Text::callout, spalte->font()));
    Kit::setTextRole(rumpf, Kit::Role::secondary);
    for (QLabel* label : {kopf, rumpf}) {
        label->setWordWrap(true);
        // Plain text keeps a label from guessing: characters that look like markup in a
        // translation are shown as they stand.
        label->setTextFormat(Qt::PlainText);
    }
    stack->addWidget(kopf);
    stack->addWidget(rumpf);
    return spalte;
}

// Puts the number beside the text column. Aligned to the top, the disc stays level with the title
// however many lines the text wraps to, and the stretch of 1 hands the remaining width to the
// text.
QWidget* schritt(int nummer, const QString& titel, const QString& text, QWidget* parent)
{
    auto* zeile = new QWidget(parent);
    auto* row = new QHBoxLayout(zeile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::large);
    row->addWidget(new NummerMarke(nummer, zeile), 0, Qt::AlignTop);
    row->addWidget(textSpalte(titel, text, zeile), 1);
    return zeile;
}

struct Zeile {
    QString titel;
    QString text;
};

// Makes a card with one row for each entry, in the order given. The entries are needed only during
// the call, since the labels keep their own copies of the strings, so callers can pass a temporary
// list.
SectionCard* karte(const QString& titel, const QString& icon, const QString& untertitel, const std::vector<Zeile>& zeilen,
                   bool nummeriert, QWidget* parent)
{
    auto* card = new SectionCard(titel, icon, untertitel, parent);
    int nummer = 1;
    // The counter moves only in the numbered branch, as the conditional evaluates just one side:
    // four numbered entries get 1 to 4.
    for (const Zeile& z : zeilen)
        card->inhalt()->addWidget(nummeriert ? schritt(nummer++, z.titel, z.text, card) : textSpalte(z.titel, z.text, card));
    return card;
}

} // namespace

HilfeView::HilfeView(SyncEngine& sync, QWidget* parent)
    : QScrollArea(parent)
{
    setWindowTitle(tr("Hilfe"));
    // The page follows the width of the viewport, which makes the labels wrap; without this it
    // would keep the size of its own hint.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it the wrapping and
    // height of the texts, just when the page nearly fits.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Made without a parent, as setWidget takes ownership of it at the end.
    auto* seite = new QWidget;
    auto* aussen = new QHBoxLayout(seite);
    aussen->setContentsMargins(Kit::margins(Kit::space::page));
    auto* spalte = new QWidget(seite);
    spalte->setMaximumWidth(columnWidth);
    auto* stack = new QVBoxLayout(spalte);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::section);
    aussen->addStretch();
    // With its stretch of 100 against 0 on both sides, the column takes the width first, up to its
    // maximum. Only what is left goes to the sides, in equal parts: with 1000 pixels inside the
    // margins, the column gets 820 and each side about 90.
    aussen->addWidget(spalte, 100);
    aussen->addStretch();

    // The one card with numbers, because its entries are steps that follow one another; the order
    // of the list is the order shown.
    stack->addWidget(karte(tr("Vom Gespräch zum gesteuerten Projekt"), QStringLiteral("questionmark.circle"),
                           tr("Der übliche Weg — jeder Schritt einzeln auslösbar."),
                           {
                               {tr("Aufnehmen"), tr("Aufnahme starten (Umschalt+Strg+R) oder im Menüleisten-Symbol. Ton bleibt auf diesem Gerät.")},
                               {tr("Transkribieren"), tr("Läuft lokal. Kein Ton und kein Text verlässt dafür den Rechner.")},
                               {tr("Protokoll erzeugen"), tr("Auf Knopfdruck. Die KI läuft nie von allein los — Öffnen einer Ansicht kostet nichts.")},
                               {tr("Übernehmen"), tr("Aus dem Protokoll werden Vorschläge. Erst deine Bestätigung macht daraus Aufgaben.")},
                           },
                           true, spalte));
    // From here on the entries stand on their own, so the cards are built without numbers.
    stack->addWidget(karte(tr("Wenn du an Aufgaben arbeitest"), QStringLiteral("checklist"),
                           tr("Du brauchst dafür keinen Zugriff auf das Projekt."),
                           {
                               {tr("Was mache ich heute?"), tr("Bereich „Aufgaben“. Ein Klick öffnet die Aufgabe, nicht das Projekt.")},
                               {tr("Fertig oder blockiert melden"), tr("In der Aufgabe den Status setzen. „Fertig gemeldet“ ist noch nicht „abgenommen“ — die Abnahme macht jemand anderes.")},
                               {tr("Zeit erfassen"), tr("Im Menüleisten-Symbol starten und stoppen. Vergessen? „Zeit nachtragen“ trägt es rückwirkend ein.")},
                               {tr("Etwas festhalten, das nirgends steht"), tr("Bereich „Notizen“: Chat-Ausschnitt einfügen, Projekt wählen, als Entwurf sichern. Entwürfe sieht nur du, bis du sie freigibst.")},
                           },
                           false, spalte));
    stack->addWidget(karte(tr("Wenn du ein Projekt führst"), QStringLiteral("chart.bar.doc.horizontal"),
                           tr("Jede Zahl nennt ihre Herkunft — sonst wäre sie keine Hilfe."),
                           {
                               {tr("Wo brennt es?"), tr("„Steuerung“ zeigt Gates, Fristen und Budget. Rot heißt überfällig oder Puffer reicht nicht.")},
                               {tr("Was hat sich geändert?"), tr("Der PL-Dialog sammelt alle KI-Vorschläge. Jeder trägt seinen Beleg — Zeitstempel, Notiz oder Mail.")},
                               {tr("Wer ist überlastet?"), tr("„Auslastung“. Steht dort „—“ statt einer Null, fehlen Daten; das ist etwas anderes als „nichts zu tun“.")},
                               {tr("Planung einschalten"), tr("Die Auslastung berücksichtigt nur Projekte mit aktiver Planung. Ohne sie bleibt die Matrix leer, obwohl Arbeit da ist.")},
                               {tr("Statusbericht"), tr("Erzeugt ein Kundendokument ohne Interna. Leere Abschnitte nennen ihre Grundlage, statt Entwarnung zu geben.")},
                           },
                           false, spalte));
    stack->addWidget(karte(tr("Was das Haus verlässt — und was nicht"), QStringLiteral("lock.shield"),
                           tr("Nachprüfbar, nicht nur zugesichert."),
                           {
                               {tr("Ton und Transkript"), tr("Bleiben auf dem Gerät. Der Server hat keinen Transkriptions-Dienst.")},
                               {tr("KI-Anfragen"), tr("Nur auf ausdrückliche Auslösung, an das in den Einstellungen gewählte Modell — auf Wunsch ein lokales.")},
                               {tr("Entwürfe"), tr("Liegen in deinem privaten Bereich. Andere im selben Mandanten kommen nicht heran; das prüft der Server, nicht die Anzeige.")},
                               {tr("Sync"), tr("Projekte, Personen und Sitzungen teilst du mit deinem Team. Was du nicht freigibst, wandert nicht ins Projekt.")},
                           },
                           false, spalte));
    // Kept in a member for versionsKarte(); the column owns the widget, so the pointer is good as
    // long as the page exists.
    m_version = new VersionsInfoView(sync, spalte);
    stack->addWidget(m_version);
    // Takes up the spare height in a tall window, so the cards stay together at the top instead of
    // being spread apart.
    stack->addStretch();
    // Set last: the scroll area expects the page to have its layout by the time it is handed over.
    setWidget(seite);
}

} // namespace kx
