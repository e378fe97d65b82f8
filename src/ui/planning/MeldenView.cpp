/*
 * Lets the user report on one task, either by a fixed kind or as free text that a language model
 * classifies first. The members for mode, kind, effort, classification and error are the state,
 * and folgen() derives the widgets from them; code that changes the state calls it afterwards. The
 * primary button has two jobs: in free text without a classification it starts klassifizieren(),
 * otherwise absenden() writes the report through the project store. The classification runs as a
 * coroutine that may outlive the sheet, so it works on copies and checks the sheet again after
 * waiting. Project and task are held by id and looked up when needed, since both can disappear
 * while the sheet is open.
 */
#include "ui/planning/MeldenView.h"

#include "ai/AIError.h"
#include "ai/KI.h"
#include "ai/LLMClient.h"
#include "base/Isoliert.h"
#include "model/ProjektPlanung.h"
#include "model/TextMatch.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"
#include "ui/kit/ZahlFeld.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// The order of the segments in the picker.
constexpr MeldenView::StartModus meldeModi[] = {MeldenView::StartModus::erledigt, MeldenView::StartModus::verzoegerung,
                                                MeldenView::StartModus::thema, MeldenView::StartModus::freitext};

// Free text has no kind of its own: the empty result tells callers to leave m_typ alone, which the
// classification sets later.
std::optional<Rueckmeldung::Typ> typVon(MeldenView::StartModus modus)
{
    switch (modus) {
    case MeldenView::StartModus::erledigt: return Rueckmeldung::Typ::erledigt;
    case MeldenView::StartModus::verzoegerung: return Rueckmeldung::Typ::verzoegerung;
    case MeldenView::StartModus::thema: return Rueckmeldung::Typ::thema;
    case MeldenView::StartModus::freitext: return std::nullopt;
    }
    return std::nullopt;
}

QString meldeSegment(MeldenView::StartModus modus)
{
    switch (modus) {
    // Free functions have no translation context, so the texts are looked up in that of
    // MeldenView.
    case MeldenView::StartModus::erledigt: return MeldenView::tr("Erledigt");
    case MeldenView::StartModus::verzoegerung: return MeldenView::tr("Verzögerung");
    case MeldenView::StartModus::thema: return MeldenView::tr("Thema");
    case MeldenView::StartModus::freitext: return MeldenView::tr("Freitext (KI)");
    }
    return {};
}

// The kind a classification names: its raw value exactly; a status change or anything else is a topic.
Rueckmeldung::Typ erkannterTyp(const std::optional<QString>& typ)
{
    const std::optional<Rueckmeldung::Typ> gelesen = enumFromText<Rueckmeldung::Typ>(typ.value_or(QString()).toStdString());
    if (!gelesen || *gelesen == Rueckmeldung::Typ::statuswechsel)
        return Rueckmeldung::Typ::thema;
    return *gelesen;
}

void zeilenHoehe(QPlainTextEdit* feld, int von, int bis)
{
    // Limits the field to between von and bis lines of text, plus frame and document margin above
    // and below. With a line spacing of 16, a frame of 1 and a margin of 4 the border is 10, so 2
    // to 4 lines give 42 to 74 pixels.
    const int zeile = feld->fontMetrics().lineSpacing();
    const int rand = 2 * (feld->frameWidth() + int(feld->document()->documentMargin()));
    feld->setMinimumHeight(von * zeile + rand);
    feld->setMaximumHeight(bis * zeile + rand);
}

} // namespace

MeldenView::MeldenView(QString projectId, QUuid aufgabeId, QString titel, StartModus startModus, ProjectStore& projects,
                       QWidget* parent)
    : SheetFrame(QStringLiteral("bubble.left"), tr("Rückmeldung"), parent, Koerper::fest)
    , m_projectId(std::move(projectId))
    , m_aufgabeId(aufgabeId)
    , m_projects(projects)
    , m_modi(new QButtonGroup(this))
    , m_restZeile(new QWidget(this))
    , m_restFeld(new ZahlFeld(1, tr("z. B. 3"), m_restZeile))
    , m_text(new QPlainTextEdit(this))
    , m_notiz(new QLabel(this))
    , m_laeuft(new QWidget(this))
    , m_hinweis(Kit::textLabel(QString(), Kit::Text::caption, this))
    , m_fehlerZeile(Kit::textLabel(QString(), Kit::Text::callout, this))
    , m_abbrechen(addAbbrechen())
    , m_primaer(addKnopf(QString()))
{
    setObjectName(QStringLiteral("meldenView"));
    setModal(false);
    // Must come after setModal(false), which resets the window modality. The sheet blocks its
    // parent window but not the other windows.
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(440);
    // The task's title, two lines at most; it follows a rename while open.
    setUntertitel(titel);
    Beobachter::projekt(m_projects, m_projectId, this, [this, titel] {
        // Looked up by id on each notification. If the project or the task is gone, the title from
        // the opening stands in, so the sheet still says what it was about.
        const Project* p = m_projects.project(m_projectId);
        const ProjektAufgabe* a = p ? p->aufgabeMitId(m_aufgabeId) : nullptr;
        setUntertitel(a ? a->titel : titel);
    });
    if (auto* titelZeile = findChild<QLabel*>(QStringLiteral("sheetUntertitel")))
        titelZeile->setMaximumHeight(2 * titelZeile->fontMetrics().lineSpacing() + 2);

    QVBoxLayout* v = inhalt();

    // The mode picker: one exclusive group of segments.
    auto* modi = new QHBoxLayout;
    modi->setSpacing(0);
    auto* art = new QLabel(tr("Art"), this);
    modi->addWidget(art);
    modi->addSpacing(Kit::space::medium);
    for (const StartModus m : meldeModi) {
        // Without AI functions this segment doesn't exist, so modusKnopf() can return null for it.
        if (m == StartModus::freitext && !KI::aktiv())
            continue;
        auto* knopf = new QPushButton(meldeSegment(m), this);
        knopf->setCheckable(true);
        // In a dialog a focused auto-default button takes over the Enter key; the segments must
        // leave it to the primary button.
        knopf->setAutoDefault(false);
        knopf->setObjectName(modusName(m));
        // The enum value is the button's id, which lets idClicked be cast straight back to a mode
        // and modusKnopf() find the button.
        m_modi->addButton(knopf, int(m));
        modi->addWidget(knopf);
    }
    modi->addStretch(1);
    m_modi->setExclusive(true);
    v->addLayout(modi);

    auto* rest = new QHBoxLayout(m_restZeile);
    rest->setContentsMargins(0, 0, 0, 0);
    rest->setSpacing(Kit::space::medium);
    rest->addWidget(Kit::textLabel(tr("Restaufwand:"), Kit::Text::callout, m_restZeile));
    m_restFeld->setFixedWidth(80);
    m_restFeld->setAccessibleName(tr("Restaufwand"));
    rest->addWidget(m_restFeld);
    QLabel* pt = Kit::textLabel(tr("PT"), Kit::Text::callout, m_restZeile);
    m_restFeld->setEinheiten({pt->text()});
    Kit::setTextRole(pt, Kit::Role::secondary);
    rest->addWidget(pt);
    rest->addStretch(1);
    v->addWidget(m_restZeile);

    // Tab moves on to the next control instead of entering a tab character.
    m_text->setTabChangesFocus(true);
    m_text->setAccessibleName(tr("Text"));
    v->addWidget(m_text);

    m_notiz->setObjectName(QStringLiteral("klassifikation"));
    // The note is markup put together in klassifizieren(), so every foreign text placed in it has
    // to be escaped there.
    m_notiz->setTextFormat(Qt::RichText);
    m_notiz->setWordWrap(true);
    m_notiz->setFont(Kit::font(Kit::Text::callout));
    m_notiz->setContentsMargins(Kit::margins(Kit::space::medium));
    m_notiz->setAutoFillBackground(true);
    QPalette notizFarben = m_notiz->palette();
    notizFarben.setColor(QPalette::Window, Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::hint));
    m_notiz->setPalette(notizFarben);
    v->addWidget(m_notiz);

    auto* laeuft = new QHBoxLayout(m_laeuft);
    laeuft->setContentsMargins(0, 0, 0, 0);
    laeuft->setSpacing(Kit::space::medium);
    auto* kreis = new QProgressBar(m_laeuft);
    // An empty range turns the bar into a busy indicator without a percentage.
    kreis->setRange(0, 0);
    kreis->setTextVisible(false);
    kreis->setFixedSize(48, 8);
    laeuft->addWidget(kreis);
    QLabel* laeuftText = Kit::textLabel(tr("KI klassifiziert …"), Kit::Text::body, m_laeuft);
    Kit::setTextRole(laeuftText, Kit::Role::secondary);
    laeuft->addWidget(laeuftText, 1);
    v->addWidget(m_laeuft);

    Kit::setTextRole(m_hinweis, Kit::Role::secondary);
    v->addWidget(m_hinweis);
    m_fehlerZeile->setObjectName(QStringLiteral("fehler"));
    Kit::setTextRole(m_fehlerZeile, Kit::Role::red);
    v->addWidget(m_fehlerZeile);
    v->addStretch(1);

    m_primaer->setDefault(true);
    Kit::setProminent(m_primaer);

    connect(m_primaer, &QPushButton::clicked, this, &MeldenView::primaer);
    // idClicked comes from clicks only, not from setChecked(), so folgen() can check the segment
    // without starting setModus() again.
    connect(m_modi, &QButtonGroup::idClicked, this, [this](int id) { setModus(StartModus(id)); });
    connect(m_text, &QPlainTextEdit::textChanged, this, &MeldenView::folgen);
    // The member has to take the value at once: folgen() writes m_restaufwand back into the field,
    // and it runs with each keystroke in the text. A value left in the field alone would be
    // overwritten.
    connect(m_restFeld, &ZahlFeld::festgelegt, this, [this](const std::optional<double>& wert) { m_restaufwand = wert; });

    m_modus = startModus;
    if (const auto t = typVon(startModus))
        m_typ = *t;
    // Comes last, when all widgets exist; it also gives the primary button its first label, as
    // that was created without one.
    folgen();
}

MeldenView* MeldenView::oeffnen(const QString& projectId, const QUuid& aufgabeId, const QString& titel,
                                StartModus startModus, ProjectStore& projects, QWidget* parent)
{
    auto* sheet = new MeldenView(projectId, aufgabeId, titel, startModus, projects, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Sending and cancelling only hide a dialog; the sheet is made fresh each time.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // Returns at once. The sheet deletes itself after finishing, so a caller that keeps the
    // pointer needs a guarded one.
    sheet->open();
    return sheet;
}

QString MeldenView::typLabel(Rueckmeldung::Typ typ)
{
    switch (typ) {
    case Rueckmeldung::Typ::erledigt: return tr("erledigt");
    case Rueckmeldung::Typ::verzoegerung: return tr("Verzögerung");
    case Rueckmeldung::Typ::thema: return tr("Thema/Issue");
    case Rueckmeldung::Typ::statuswechsel: return tr("Statuswechsel");
    }
    return {};
}

QString MeldenView::hinweis(StartModus modus)
{
    switch (modus) {
    case StartModus::erledigt: return tr("Setzt die Aufgabe auf „zur Abnahme“ — abgenommen (grün) wird sie erst nach der Prüfung.");
    case StartModus::verzoegerung: return tr("Aktualisiert den Restaufwand; die Aufgabe bleibt in Bearbeitung.");
    case StartModus::thema: return tr("Wird als Issue geloggt — die Aufgabe bleibt unverändert.");
    case StartModus::freitext:
        return tr("Schreib wie im Chat — die KI erkennt Typ, Restaufwand und neue Abhängigkeiten; du bestätigst vor dem Melden.");
    }
    return {};
}

QString MeldenView::modusName(StartModus modus)
{
    switch (modus) {
    // These names serve as object names of the segments, so unlike meldeSegment() they are not
    // translated.
    case StartModus::erledigt: return QStringLiteral("erledigt");
    case StartModus::verzoegerung: return QStringLiteral("verzoegerung");
    case StartModus::thema: return QStringLiteral("thema");
    case StartModus::freitext: return QStringLiteral("freitext");
    }
    return {};
}

QAbstractButton* MeldenView::modusKnopf(StartModus modus) const
{
    return m_modi->button(int(modus));
}

void MeldenView::setModus(StartModus modus)
{
    m_modus = modus;
    // A fixed mode brings its kind along. Text and effort stay, so switching between modes loses
    // nothing the user entered.
    if (const auto t = typVon(modus))
        m_typ = *t;
    else
        m_klassifikation.reset(); // "Klassifizieren" is offered again
    folgen();
}

bool MeldenView::klassifizierenOffen() const
{
    // folgen() uses this for the button's label and primaer() for its action, so label and action
    // can't come apart.
    return m_modus == StartModus::freitext && !m_klassifikation;
}

void MeldenView::folgen()
{
    // Null when the free text segment was left out.
    if (QAbstractButton* knopf = modusKnopf(m_modus))
        knopf->setChecked(true);
    const bool leer = TextMatch::horizontalGetrimmt(m_text->toPlainText()).isEmpty();
    m_restZeile->setVisible(m_modus == StartModus::verzoegerung);
    m_restFeld->setWert(m_restaufwand);
    m_text->setVisible(m_modus != StartModus::erledigt);
    // For a finished task the text field is hidden, so it needs no placeholder or height.
    switch (m_modus) {
    case StartModus::erledigt: break;
    case StartModus::verzoegerung:
        m_text->setPlaceholderText(tr("Woran hängt es? (optional)"));
        zeilenHoehe(m_text, 2, 4);
        break;
    case StartModus::thema:
        m_text->setPlaceholderText(tr("Worum geht es?"));
        zeilenHoehe(m_text, 2, 4);
        break;
    case StartModus::freitext:
        m_text->setPlaceholderText(tr("z. B. „warte noch auf die Zulieferung von Jonas, eher Ende nächster Woche“"));
        zeilenHoehe(m_text, 2, 5);
        break;
    }
    const bool freitext = m_modus == StartModus::freitext;
    // The note and the busy row exclude each other: one needs a classification, the other its
    // absence.
    m_notiz->setVisible(freitext && m_klassifikation);
    m_notiz->setText(m_klassifikation.value_or(QString()));
    m_laeuft->setVisible(freitext && !m_klassifikation && m_klassifiziere);
    m_hinweis->setText(hinweis(m_modus));
    m_fehlerZeile->setVisible(m_fehler.has_value());
    m_fehlerZeile->setText(m_fehler.value_or(QString()));

    if (klassifizierenOffen()) {
        m_primaer->setText(tr("Klassifizieren"));
        m_primaer->setIcon(symbolIcon(QStringLiteral("brain")));
        // Classifying needs some text and no run in progress, which also prevents a second request
        // while the first is waiting.
        m_primaer->setEnabled(!m_klassifiziere && !leer);
    } else {
        m_primaer->setText(tr("Melden"));
        m_primaer->setIcon(symbolIcon(QStringLiteral("paperplane.fill")));
        // Only a topic needs a text; for a delay it is optional, and a finished task has no text
        // field.
        m_primaer->setEnabled(!(m_modus == StartModus::thema && leer));
    }
}

void MeldenView::primaer()
{
    // A click can't come from a disabled button, but a direct call could; it is held to the same
    // conditions.
    if (!m_primaer->isEnabled())
        return;
    if (klassifizierenOffen())
        klassifizieren(this);
    else
        absenden();
}

// The guarded pointer is copied into the coroutine's frame and becomes null when the sheet is
// deleted during the wait. A plain pointer or this would dangle after the co_await.
QCoro::Task<> MeldenView::klassifizieren(QPointer<MeldenView> view)
{
    const Project* projekt = view->m_projects.project(view->m_projectId);
    if (!projekt)
        co_return;
    const auto aufgabe = std::ranges::find(projekt->aufgaben, view->m_aufgabeId, &ProjektAufgabe::id);
    if (aufgabe == projekt->aufgaben.end())
        co_return;
    // Set before folgen(), which then shows the busy row and disables the button. An error from an
    // earlier attempt goes as well.
    view->m_klassifiziere = true;
    view->m_fehler.reset();
    view->folgen();

    // The numbers of the answer point into this list as it was sent, whatever
    // the project looks like when the answer comes.
    std::vector<ProjektAufgabe> offene;
    for (const ProjektAufgabe& a : projekt->aufgaben)
        if (a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabeStatus::abgenommen && a.id != view->m_aufgabeId)
            offene.push_back(a);
    // A copy, because the iterator points into the store's record, which may be replaced or
    // removed while the request runs.
    const ProjektAufgabe gemeldet = *aufgabe;
    // Kept for two purposes: it is what gets classified, and after the wait it shows whether the
    // user has gone on typing.
    const QString gesendet = view->m_text->toPlainText();
    Eingabeschutz::gespeichert(view->m_text); // what the summary will stand for

    // Stays empty if the request throws, and that is how failure is recognised below.
    std::optional<RueckmeldungKlassifikation> k;
    QString fehler;
    try {
        auto lauf = LLMClient().klassifiziereRueckmeldung(
            {.text = gesendet, .aufgabe = gemeldet, .offeneAufgaben = offene});
        k = co_await std::move(lauf);
    } catch (...) {
        // Only the message is kept here. The sheet may be gone by now and must not be touched
        // before the check that follows.
        fehler = aiFehlerMeldung(std::current_exception());
    }
    if (!view || !view->isVisible())
        co_return; // closed meanwhile: the answer changes nothing
    // Cleared before success and failure part, so the button works again in both cases.
    view->m_klassifiziere = false;
    if (!k) {
        // m_klassifikation stays empty, so the primary button goes on offering "Klassifizieren"
        // and the user can try again with the same text.
        view->m_fehler = tr("Klassifikation fehlgeschlagen: ") + fehler;
        view->folgen();
        co_return;
    }
    view->m_typ = erkannterTyp(k->typ);
    view->m_restaufwand = k->restaufwandPt;
    QString notiz = tr("Erkannt: ") + QStringLiteral("<b>") + typLabel(view->m_typ).toHtmlEscaped() + QStringLiteral("</b>");
    // Taken over and named in the note only where the answer gives an effort, so that the user
    // sees what will be reported before confirming it.
    if (k->restaufwandPt)
        notiz = QStringLiteral("%1 · %2").arg(notiz, tr("Restaufwand %1 PT").arg(ZahlText::pt(*k->restaufwandPt)).toHtmlEscaped());
    // The number comes from the model and is checked against the list that was sent. It counts
    // from zero: with three open tasks 0 to 2 are accepted, while -1 or 3 leaves the dependency
    // out and the rest of the answer still counts.
    if (k->abhaengigVonNummer && *k->abhaengigVonNummer >= 0 && std::size_t(*k->abhaengigVonNummer) < offene.size()) {
        const ProjektAufgabe& von = offene[std::size_t(*k->abhaengigVonNummer)];
        // The id is kept, not the number, since the position means nothing outside this list.
        view->m_neueAbhaengigkeit = von.id;
        notiz = QStringLiteral("%1 · %2").arg(notiz, tr("neue Abhängigkeit: „%1“").arg(isoliert(von.titel)).toHtmlEscaped());
    }
    // The summary stands for the text sent: what the user typed since stays, and
    // the field being typed in is not set under the cursor.
    if (k->zusammenfassung && !k->zusammenfassung->isEmpty() && view->m_text->toPlainText() == gesendet)
        Eingabeschutz::zeige(view->m_text, *k->zusammenfassung);
    // This turns the primary button from "Klassifizieren" to "Melden" in the following folgen();
    // nothing is reported until the user presses it.
    view->m_klassifikation = notiz;
    view->folgen();
}

void MeldenView::absenden()
{
    // Reads the field's current text directly, in case a number was typed but not yet settled by
    // the field. Input that can't be read leaves the last settled value. In the other modes the
    // field is hidden and m_restaufwand is passed on as it stands.
    const ZahlText::Eingabe eingabe = m_restFeld->gelesen(m_restFeld->text());
    if (m_modus == StartModus::verzoegerung && eingabe.gueltig)
        m_restaufwand = eingabe.wert;
    const QString text = m_text->toPlainText();
    // The change is applied to the record the store holds now, not to the state from when the
    // sheet was opened. The result of melden() is what tells whether the task was still there.
    const bool gemeldet = m_projects.aendern(m_projectId, [&](Project& p) {
        return ProjektPlanung::melden(p, m_aufgabeId, m_typ, text, m_restaufwand, m_neueAbhaengigkeit);
    });
    if (gemeldet) {
        // Finishes the dialog; a sheet opened through oeffnen() is deleted after that.
        accept();
        return;
    }
    // Removed meanwhile (here or by the sync): the text stays in the sheet.
    m_fehler = tr("Die Aufgabe gibt es nicht mehr — nichts gemeldet.");
    folgen();
}

} // namespace kx
