/*
 * Fills a form from a mail, read from a file, taken from a drop or typed in, and turns it into a
 * free to-do, a new project task or a reference on an existing task. m_bezug holds the mail as the
 * form shows it: edits write into it and a newly read mail replaces it whole. Reading runs in the
 * thread pool through laden, and its result comes back to anwenden in the view's own thread. After
 * each change that matters, pruefen asks fehlt whether the form can be taken over; uebernehmen
 * asks once more, writes to the store and closes the sheet.
 */
#include "ui/workspace/MailUebernahmeView.h"

#include "base/Fadenpool.h"
#include "model/ProjektPlanung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/overview/DateiZusage.h"
#include "ui/workspace/Leerzeichen.h"

#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// The type under which a drag carries the mail itself as bytes, without a file.
constexpr auto mailFormat = "message/rfc822";

// What mail programs offer instead of a file: a promise to write one later.
bool istVersprechen(const QMimeData& mime)
{
    return mime.hasFormat(QStringLiteral("application/x-moz-file-promise"))
        || mime.hasFormat(QStringLiteral("XdndDirectSave0")) || mime.hasFormat(QStringLiteral("text/x-moz-message"))
        || DateiZusage::angeboten(&mime);
}

QString keineDatei()
{
    return MailUebernahmeView::tr("Diese Mail kam nicht als Datei an — bitte als .eml speichern und hierher ziehen.");
}

// Projects by name, as the user's language sorts them; equal names keep the store's order.
std::vector<const Project*> nachName(const ProjectStore& store)
{
    // The list holds pointers, not copies, so it must be used up before the projects change;
    // projekteZeigen does so within one loop.
    std::vector<const Project*> liste;
    for (const Project& p : store.projects())
        liste.push_back(&p);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Case does not count, so "Alpha" and "alpha" are equal here and stay in the order the store
    // has them.
    std::stable_sort(liste.begin(), liste.end(),
                     [&](const Project* a, const Project* b) { return collator.compare(a->name, b->name) < 0; });
    return liste;
}

} // namespace

MailUebernahmeView::MailUebernahmeView(PersonStore& personen, ProjectStore& projects, QWidget* parent)
    : SheetFrame(QStringLiteral("envelope.badge"), tr("Aus Mail übernehmen"), parent)
    , m_personen(personen)
    , m_projects(projects)
    , m_leser([](QByteArrayView daten, std::stop_token halt) { return MailLeser::lesen(daten, std::move(halt)); })
{
    setModal(false);
    Kit::setFesteBlattGroesse(*this, {520, 560});
    setAcceptDrops(true);
    baueKopf();
    inhalt()->addWidget(baueFormular());
    baueFuss();

    connect(&m_projects, &ProjectStore::projectsChanged, this, [this] {
        projekteZeigen();
        pruefen();
    });
    // A closed sheet or a quitting program no longer wants the mail; the
    // thread pool would wait for the read at the end of the program.
    connect(this, &QDialog::finished, this, &MailUebernahmeView::ladenAnhalten);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &MailUebernahmeView::ladenAnhalten);
    // The first fill waits for all three build steps: zielZeigen ends in pruefen, which sets the
    // button and the hint of the footer.
    projekteZeigen();
    zielZeigen();
    zeigeHinweis(std::nullopt);
}

MailUebernahmeView::~MailUebernahmeView()
{
    // The running work holds its own copies of path, bytes and reader, so it may outlast the view.
    // The watcher is a child of the view and goes with it, so no result arrives afterwards.
    ladenAnhalten();
}

void MailUebernahmeView::baueKopf()
{
    m_laden = new QPushButton(symbolIcon(QStringLiteral("tray.and.arrow.down")), tr("Aus Mail-Datei laden …"), this);
    m_laden->setObjectName(QStringLiteral("ladenKnopf"));
    // Keeps Enter in a text field from pressing this button, which a dialog would otherwise allow.
    m_laden->setAutoDefault(false);
    m_laden->setToolTip(tr("Eine gespeicherte Mail (.eml) einlesen — oder hierher ziehen"));
    connect(m_laden, &QPushButton::clicked, this, &MailUebernahmeView::ausMailLaden);
    addKopfWidget(m_laden);
}

QWidget* MailUebernahmeView::baueFormular()
{
    auto* formular = new QWidget;
    auto* spalte = new QVBoxLayout(formular);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::section);

    auto* mail = new QGroupBox(tr("Mail"), formular);
    auto* mailFelder = new QFormLayout(mail);
    m_absender = new QLineEdit(mail);
    m_absender->setObjectName(QStringLiteral("absenderFeld"));
    // textEdited reports typing only, not setText, so filling the field from a mail does not come
    // back through here. The sender is not needed for a takeover, hence no pruefen, unlike for the
    // subject below.
    connect(m_absender, &QLineEdit::textEdited, this, [this](const QString& t) { m_bezug.absender = t; });
    m_betreff = new QLineEdit(mail);
    m_betreff->setObjectName(QStringLiteral("betreffFeld"));
    connect(m_betreff, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_bezug.betreff = t;
        pruefen();
    });
    m_inhalt = new WachsFeld(QString(), 10, mail);
    m_inhalt->setObjectName(QStringLiteral("inhaltFeld"));
    m_inhalt->setFrameShape(QFrame::StyledPanel);
    // Room for three lines plus 12 pixels: a line spacing of 16 gives 3 * 16 + 12 = 60.
    m_inhalt->setMinimumHeight(QFontMetrics(m_inhalt->font()).lineSpacing() * 3 + 12);
    connect(m_inhalt, &WachsFeld::bearbeitet, this, [this](const QString& t) { m_bezug.text = t; });
    // The text area gets its drag events on its viewport, so the filter has to sit there and not
    // on the field itself.
    for (QWidget* feld : {static_cast<QWidget*>(m_absender), static_cast<QWidget*>(m_betreff), m_inhalt->viewport()})
        feld->installEventFilter(this);
    mailFelder->addRow(tr("Absender"), m_absender);
    mailFelder->addRow(tr("Betreff"), m_betreff);
    mailFelder->addRow(tr("Inhalt / Notiz"), m_inhalt);
    spalte->addWidget(mail);

    auto* ziel = new QGroupBox(tr("Ziel"), formular);
    m_zielFormular = new QFormLayout(ziel);
    auto* segmente = new QWidget(ziel);
    auto* segmentReihe = new QHBoxLayout(segmente);
    segmentReihe->setContentsMargins(0, 0, 0, 0);
    segmentReihe->setSpacing(0);
    m_zielGruppe = new QButtonGroup(this);
    const std::pair<Ziel, QString> ziele[] = {
        {Ziel::frei, tr("Freie Aufgabe")}, {Ziel::projekt, tr("An Projekt")}, {Ziel::aufgabe, tr("An Aufgabe")}};
    for (const auto& [z, text] : ziele) {
        auto* knopf = new QPushButton(text, segmente);
        knopf->setCheckable(true);
        knopf->setAutoDefault(false);
        // The button's id is the number of its goal, which lets idClicked turn it back into a
        // Ziel. No goal may have the value -1, since the group would then pick an id of its own.
        m_zielGruppe->addButton(knopf, int(z));
        segmentReihe->addWidget(knopf);
    }
    m_zielGruppe->button(int(m_ziel))->setChecked(true);
    // idClicked comes from user clicks only, so the setChecked in setZiel does not call setZiel
    // again.
    connect(m_zielGruppe, &QButtonGroup::idClicked, this, [this](int id) { setZiel(Ziel(id)); });
    m_zielFormular->addRow(tr("Übernehmen als"), segmente);

    m_kontextWahl = new QComboBox(ziel);
    m_kontextWahl->setObjectName(QStringLiteral("kontextAuswahl"));
    // Filled in the order of alleAufgabenKontexte, because the handler below uses the row number
    // as the place in that array.
    for (AufgabenKontext k : alleAufgabenKontexte)
        m_kontextWahl->addItem(symbolIcon(icon(k)), label(k), enumQString(k));
    m_kontextWahl->setCurrentIndex(m_kontextWahl->findData(enumQString(m_kontext)));
    connect(m_kontextWahl, &QComboBox::activated, this, [this](int i) {
        m_kontext = alleAufgabenKontexte[std::size_t(std::clamp(i, 0, int(alleAufgabenKontexte.size()) - 1))];
    });
    m_projektWahl = new QComboBox(ziel);
    m_projektWahl->setObjectName(QStringLiteral("projektAuswahl"));
    // activated fires for a choice by the user, not for setCurrentIndex, so rebuilding the list
    // never overwrites m_projektId.
    connect(m_projektWahl, &QComboBox::activated, this, [this](int i) {
        // The "— wählen —" row carries no data; its invalid value clears the choice.
        const QVariant id = m_projektWahl->itemData(i);
        m_projektId = id.isValid() ? std::optional(id.toString()) : std::nullopt;
        // The choice is kept by id: a list refresh held meanwhile keeps it.
        Eingabeschutz::gespeichert(m_projektWahl);
        aufgabenZeigen();
        pruefen();
    });
    m_aufgabeWahl = new QComboBox(ziel);
    m_aufgabeWahl->setObjectName(QStringLiteral("aufgabeAuswahl"));
    connect(m_aufgabeWahl, &QComboBox::activated, this, [this](int i) {
        const QVariant id = m_aufgabeWahl->itemData(i);
        m_aufgabeId = id.isValid() ? std::optional(id.toUuid()) : std::nullopt;
        Eingabeschutz::gespeichert(m_aufgabeWahl);
        pruefen();
    });
    m_zielFormular->addRow(tr("Kontext"), m_kontextWahl);
    m_zielFormular->addRow(tr("Projekt"), m_projektWahl);
    m_zielFormular->addRow(tr("Aufgabe"), m_aufgabeWahl);
    spalte->addWidget(ziel);

    m_hinweisBereich = new QWidget(formular);
    m_hinweisBereich->setObjectName(QStringLiteral("hinweisBereich"));
    auto* hinweisReihe = new QHBoxLayout(m_hinweisBereich);
    hinweisReihe->setContentsMargins(0, 0, 0, 0);
    hinweisReihe->setSpacing(Kit::space::medium);
    const QFont callout = Kit::font(Kit::Text::callout, font());
    auto* warnung = new QLabel(m_hinweisBereich);
    warnung->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle"), QFontMetrics(callout).height(),
                                    Kit::colour(Kit::Role::orange, palette()), devicePixelRatioF()));
    m_hinweisText = Kit::textLabel(QString(), Kit::Text::callout, m_hinweisBereich);
    m_hinweisText->setObjectName(QStringLiteral("hinweisText"));
    Kit::setTextRole(m_hinweisText, Kit::Role::orange);
    hinweisReihe->addWidget(warnung, 0, Qt::AlignTop);
    hinweisReihe->addWidget(m_hinweisText, 1);
    spalte->addWidget(m_hinweisBereich);
    spalte->addStretch(1);
    return formular;
}

void MailUebernahmeView::baueFuss()
{
    m_abbrechen = addAbbrechen();
    m_abbrechen->setObjectName(QStringLiteral("abbrechenKnopf"));
    m_uebernehmen = addBestaetigen(tr("Übernehmen"));
    m_uebernehmen->setObjectName(QStringLiteral("uebernehmenKnopf"));
    connect(m_uebernehmen, &QPushButton::clicked, this, &MailUebernahmeView::uebernehmen);

    m_ladeAnzeige = new QWidget(this);
    m_ladeAnzeige->setObjectName(QStringLiteral("ladeAnzeige"));
    const QString text = tr("Mail wird gelesen …");
    auto* balken = new QProgressBar(m_ladeAnzeige);
    // A range of 0 to 0 makes the bar show activity without a percentage, as the reading reports
    // no progress.
    balken->setRange(0, 0);
    balken->setTextVisible(false);
    balken->setFixedSize(48, Kit::space::medium);
    balken->setAccessibleName(text);
    auto* ladeReihe = new QHBoxLayout(m_ladeAnzeige);
    ladeReihe->setContentsMargins(Kit::space::medium, 0, 0, 0);
    ladeReihe->setSpacing(Kit::space::medium);
    ladeReihe->addWidget(balken, 0, Qt::AlignVCenter);
    ladeReihe->addWidget(Kit::textLabel(text, Kit::Text::callout, m_ladeAnzeige));
    m_ladeAnzeige->hide();
    addFussWidget(m_ladeAnzeige);

    m_fehlt = Kit::textLabel(QString(), Kit::Text::caption, this);
    m_fehlt->setObjectName(QStringLiteral("fehltHinweis"));
    m_fehlt->setWordWrap(true);
    Kit::setTextRole(m_fehlt, Kit::Role::secondary);
    m_fehlt->hide();
    addFussWidget(m_fehlt, 1);
}

QPushButton* MailUebernahmeView::zielKnopf(Ziel ziel) const
{
    // The cast relies on baueFormular putting nothing but QPushButtons into the group.
    return static_cast<QPushButton*>(m_zielGruppe->button(int(ziel)));
}

void MailUebernahmeView::setZiel(Ziel ziel)
{
    // Context, project and task keep their values when the goal changes, so going back to an
    // earlier goal shows the earlier choice again.
    m_ziel = ziel;
    m_zielGruppe->button(int(ziel))->setChecked(true);
    zielZeigen();
}

void MailUebernahmeView::zielZeigen()
{
    // A free to-do shows only the context, a new project task only the project, and a reference on
    // a task shows both project and task.
    m_zielFormular->setRowVisible(m_kontextWahl, m_ziel == Ziel::frei);
    m_zielFormular->setRowVisible(m_projektWahl, m_ziel != Ziel::frei);
    m_zielFormular->setRowVisible(m_aufgabeWahl, m_ziel == Ziel::aufgabe);
    pruefen();
}

const Project* MailUebernahmeView::gewaehltesProjekt() const
{
    return m_projects.project(m_projektId);
}

// The lists are rebuilt only once the user is out of them: an open list is not
// replaced under the pointer.
void MailUebernahmeView::projekteZeigen()
{
    // The rebuild may run later than this call. It reads m_projektId and the store when it runs,
    // so it shows the latest choice and the latest projects.
    Eingabeschutz::auffrischen(m_projektWahl, [this] {
        m_projektWahl->clear();
        m_projektWahl->addItem(tr("— wählen —"));
        for (const Project* p : nachName(m_projects))
            m_projektWahl->addItem(p->name, p->id);
        // A chosen project that has been deleted is not found; the -1 becomes 0 and the
        // placeholder shows. m_projektId is kept, so the project is selected again should it
        // return.
        const int index = m_projektId ? m_projektWahl->findData(*m_projektId) : 0;
        m_projektWahl->setCurrentIndex(std::max(index, 0));
    });
    // The tasks follow even when the project stays the same, since its own tasks may have changed.
    aufgabenZeigen();
}

void MailUebernahmeView::aufgabenZeigen()
{
    Eingabeschutz::auffrischen(m_aufgabeWahl, [this] {
        m_aufgabeWahl->clear();
        m_aufgabeWahl->addItem(tr("— wählen —"));
        // Without a project the list holds just the placeholder. Entries of a kind other than task
        // are left out.
        if (const Project* p = gewaehltesProjekt()) {
            for (const ProjektAufgabe& a : p->aufgaben)
                if (a.art == ProjektAufgabe::Art::task)
                    m_aufgabeWahl->addItem(a.titel, a.id);
        }
        // Another project keeps the chosen task; it shows only where it belongs.
        const int index = m_aufgabeId ? m_aufgabeWahl->findData(*m_aufgabeId) : 0;
        m_aufgabeWahl->setCurrentIndex(std::max(index, 0));
    });
    // Depends on the chosen id alone, so the list is also switched when its rebuild is held back.
    m_aufgabeWahl->setEnabled(m_projektId.has_value());
}

bool MailUebernahmeView::istGueltig() const
{
    return !fehlt().has_value();
}

std::optional<QString> MailUebernahmeView::fehlt() const
{
    // Gives the first thing that is missing, from subject to project to task, so the user sees one
    // request at a time. A subject made of blanks counts as missing. The ids and the store are
    // asked, not the lists on screen, which may lag behind while a rebuild is held back.
    if (ohneRandLeerzeichen(m_bezug.betreff).isEmpty())
        return tr("Betreff eintragen, um zu übernehmen.");
    if (m_ziel == Ziel::frei)
        return std::nullopt;
    const Project* projekt = gewaehltesProjekt();
    if (!projekt)
        return tr("Projekt wählen, um zu übernehmen.");
    // Only a task of the chosen project: after a change of project the old
    // task would find nothing to change.
    const bool aufgabeDa = m_aufgabeId && std::any_of(projekt->aufgaben.begin(), projekt->aufgaben.end(),
                                                      [&](const ProjektAufgabe& a) { return a.id == *m_aufgabeId; });
    if (m_ziel == Ziel::aufgabe && !aufgabeDa)
        return tr("Aufgabe wählen, um zu übernehmen.");
    return std::nullopt;
}

// A disabled button says what it waits for.
void MailUebernahmeView::pruefen()
{
    // Must run after every change to subject, goal, choice or projects, because nothing else
    // updates the button. The same text serves as tooltip and as the line in the footer.
    const std::optional<QString> grund = fehlt();
    m_uebernehmen->setEnabled(!grund);
    m_uebernehmen->setToolTip(grund.value_or(QString()));
    m_fehlt->setText(grund.value_or(QString()));
    m_fehlt->setVisible(grund.has_value());
}

QString MailUebernahmeView::kopfText() const
{
    // No field edits the url; it arrives with a read mail. Without one the text is the origin
    // alone, with no empty second line.
    return m_bezug.url.isEmpty() ? m_bezug.herkunft() : m_bezug.herkunft() + u'\n' + m_bezug.url;
}

KontextRef MailUebernahmeView::mailRef() const
{
    KontextRef ref;
    // Each call makes a reference with a new id, so call this once for each takeover.
    ref.id = QUuid::createUuid();
    ref.art = KontextRef::Art::link;
    ref.titel = tr("Mail: ") + m_bezug.betreff;
    ref.url = m_bezug.url;
    ref.text = m_bezug.text.isEmpty() ? m_bezug.herkunft() : m_bezug.herkunft() + QStringLiteral("\n\n") + m_bezug.text;
    ref.quelle = KontextRef::Quelle::manuell;
    ref.bestaetigt = true;
    return ref;
}

void MailUebernahmeView::uebernehmen()
{
    // The dereferences of m_projektId and m_aufgabeId below rely on this check. It also covers
    // calls that do not come from the button.
    if (!istGueltig())
        return;
    if (m_ziel == Ziel::frei) {
        LoseAufgabe neu = LoseAufgabe::neu();
        neu.titel = m_bezug.betreff;
        neu.notiz = m_bezug.text;
        // Where the mail came from goes into the log as its first entry, while the note keeps only
        // the mail's text.
        neu.verlauf = {NotizEintrag::neu(kopfText())};
        neu.kontext = m_kontext;
        // Works on a copy of the list and hands it back whole, with the new to-do at the top.
        auto liste = m_personen.loseAufgaben();
        liste.insert(liste.begin(), std::move(neu));
        m_personen.setLoseAufgaben(std::move(liste));
        m_personen.save();
        accept();
        return;
    }
    bool geschrieben = false;
    if (m_ziel == Ziel::projekt) {
        ProjektAufgabe aufgabe;
        aufgabe.id = QUuid::createUuid();
        aufgabe.titel = m_bezug.betreff;
        aufgabe.art = ProjektAufgabe::Art::task;
        aufgabe.status = ProjektAufgabe::Status::geplant;
        // Origin and text share the notes, parted by a blank line; without a text only the origin
        // is written. The reference set below carries the mail as well.
        aufgabe.notizen = m_bezug.text.isEmpty() ? kopfText() : kopfText() + QStringLiteral("\n\n") + m_bezug.text;
        aufgabe.quelle = QStringLiteral("Mail");
        aufgabe.createdAt = Date::now();
        aufgabe.kontext = {mailRef()};
        geschrieben = m_projects.aendern(*m_projektId, [&](Project& p) { p.aufgaben.push_back(aufgabe); });
    } else {
        const KontextRef ref = mailRef();
        // fehlt has made sure that this task belongs to the chosen project.
        const QUuid aufgabeId = *m_aufgabeId;
        geschrieben = m_projects.aendern(*m_projektId, [&](Project& p) { return ProjektPlanung::kontextAnhaengen(p, aufgabeId, ref); });
    }
    // If the store reports that nothing was written, the sheet stays open and keeps what was
    // entered.
    if (geschrieben)
        accept();
}

void MailUebernahmeView::ausMailLaden()
{
    // A file chooser set in m_dateiWahl takes the place of the dialog. An empty path means that
    // the user cancelled.
    const QString pfad = m_dateiWahl ? m_dateiWahl()
                                     : QFileDialog::getOpenFileName(this, tr("Mail-Datei wählen"), QString(),
                                                                    tr("Mails (*.eml);;Alle Dateien (*)"));
    if (!pfad.isEmpty())
        ladeDatei(pfad);
}

void MailUebernahmeView::ladeDatei(const QString& pfad)
{
    laden([pfad](std::stop_token halt) { return MailLeser::ausDatei(pfad, std::move(halt)); });
}

void MailUebernahmeView::ladeDaten(const QByteArray& daten)
{
    // Bytes and reader are captured as copies: the work runs in another thread after this call has
    // returned and must not reach into the view.
    laden([daten, leser = m_leser](std::stop_token halt) { return leser(daten, std::move(halt)); });
}

void MailUebernahmeView::laden(std::function<MailLeser::Ergebnis(std::stop_token)> arbeit)
{
    // Only the last load counts: an earlier one is stopped, and dropped if it ends later.
    ladenAnhalten();
    // The old source has to be stopped before this line replaces it, since afterwards it can no
    // longer be reached from here.
    m_halt = std::stop_source();
    // m_lauf names the newest load, m_laeuft counts those not yet ended. If a drop starts load 2
    // during load 1, both are 2. When load 1 ends, m_laeuft is 1, the button stays disabled and
    // the result is dropped as 1 is not 2. When load 2 ends, m_laeuft is 0, the button returns and
    // the mail is shown.
    const int lauf = ++m_lauf;
    ++m_laeuft;
    m_laden->setEnabled(false);
    m_ladeAnzeige->show();
    auto* beobachter = new QFutureWatcher<MailLeser::Ergebnis>(this);
    // Connected before setFuture, so that even a read that ends at once is reported.
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter, lauf] {
        // The watcher is still sending its signal and its result is read below, so it is deleted
        // only once control is back in the event loop.
        beobachter->deleteLater();
        --m_laeuft;
        m_laden->setEnabled(m_laeuft == 0);
        m_ladeAnzeige->setVisible(m_laeuft > 0);
        // A stopped read has nothing to show.
        if (lauf == m_lauf && !m_halt.stop_requested())
            anwenden(beobachter->result());
        // Sent for every read that ends, including stopped, dropped and failed ones; it does not
        // mean that a new mail is shown.
        Q_EMIT geladen();
    });
    beobachter->setFuture(Fadenpool::allgemein().zukunft([arbeit = std::move(arbeit), halt = m_halt.get_token()]() mutable { return arbeit(halt); }));
}

void MailUebernahmeView::ladenAnhalten()
{
    // Only asks: the work ends when it looks at its token. m_lauf stays the same, which is why
    // laden's handler tests for the stop as well as for the number. Calling this with no load
    // running changes nothing on screen.
    m_halt.request_stop();
}

void MailUebernahmeView::anwenden(const MailLeser::Ergebnis& ergebnis)
{
    // A failed read leaves the form as it was and only shows the reason.
    if (const auto* fehler = std::get_if<MailFehler>(&ergebnis)) {
        zeigeHinweis(fehler->text);
        return;
    }
    m_bezug = std::get<MailBezug>(ergebnis);
    // setText does not send textEdited, so the subject's own handler stays silent and pruefen has
    // to be called at the end.
    m_absender->setText(m_bezug.absender);
    m_betreff->setText(m_bezug.betreff);
    m_inhalt->setPlainText(m_bezug.text);
    zeigeHinweis(std::nullopt);
    pruefen();
}

void MailUebernahmeView::zeigeHinweis(const std::optional<QString>& text)
{
    m_hinweis = text;
    m_hinweisText->setText(text.value_or(QString()));
    m_hinweisBereich->setVisible(text.has_value());
}

bool MailUebernahmeView::nimmtAn(const QMimeData& mime)
{
    // Takes more than ablegen can read, such as web links and some promises, so that the user gets
    // an explanation instead of a refused drop.
    return mime.hasUrls() || mime.hasFormat(QString::fromLatin1(mailFormat)) || istVersprechen(mime);
}

void MailUebernahmeView::ablegen(const QMimeData& mime)
{
    // The first local file wins and further ones are ignored. Web links are passed over, so a drop
    // that also carries the mail as bytes can still be read below.
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile()) {
            ladeDatei(url.toLocalFile());
            return;
        }
    }
    if (mime.hasFormat(QString::fromLatin1(mailFormat))) {
        ladeDaten(mime.data(QString::fromLatin1(mailFormat)));
        return;
    }
    if (DateiZusage::angeboten(&mime)) {
        // Received as the drop target of the project screen receives it.
        DateiZusage::empfangen(mime, this, [this](const DateiZusage::Empfang& empfang) {
            // The content is cut at maxDatei. The smaller of both sizes is needed because first
            // must not be asked for more bytes than there are. With no file, a foreign offer gets
            // the general hint, other failures their own text.
            if (!empfang.datei.isEmpty())
                ladeDaten(empfang.inhalt.first(std::min<qsizetype>(empfang.inhalt.size(), MailLeser::maxDatei)));
            else
                zeigeHinweis(empfang.fremd ? keineDatei() : empfang.fehler);
        });
        return;
    }
    // Reached by what nimmtAn lets in but no branch above can read, such as a drop with web links
    // only.
    zeigeHinweis(keineDatei());
}

void MailUebernahmeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (nimmtAn(*event->mimeData()))
        event->acceptProposedAction();
}

void MailUebernahmeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The same test as on entering, so the answer does not change while the drag moves over the
    // sheet.
    if (nimmtAn(*event->mimeData()))
        event->acceptProposedAction();
}

void MailUebernahmeView::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    ablegen(*event->mimeData());
}

bool MailUebernahmeView::eventFilter(QObject* watched, QEvent* event)
{
    // A mail dropped onto a field fills the whole form instead of pasting a path.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag enter event is also a drag move event in Qt, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Other drags, such as plain text, go on to the field and are inserted there as usual.
        if (!nimmtAn(*drag->mimeData()))
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!nimmtAn(*drop->mimeData()))
            break;
        // Hands the drop to the sheet's own handler; returning true afterwards keeps the field
        // from inserting it as well.
        dropEvent(drop);
        return true;
    }
    default: break;
    }
    return SheetFrame::eventFilter(watched, event);
}

} // namespace kx
