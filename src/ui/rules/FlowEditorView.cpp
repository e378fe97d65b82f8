/*
 * Edits one rule of a project without a save step: each change in a control goes through
 * schreiben() straight into the store. The sheet holds just the ids of project and rule; flow()
 * looks the rule up anew, and folgen() fills the controls from it at the start and whenever the
 * store reports a change. Updates can arrive while the user is typing, so the refresh of the
 * inputs goes largely through Eingabeschutz. When the rule disappears, the form gives way to a
 * notice that quotes the input not stored.
 */
#include "ui/rules/FlowEditorView.h"

#include "ai/KI.h"
#include "base/UserDefaults.h"
#include "model/TextMatch.h"
#include "rules/Flows.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SegmentWahl.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/WizardChrome.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/NichtUebernommen.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

constexpr int labelBreite = 120;

// Also the order of the entries in the combo box. A trigger missing here cannot be chosen, and
// findData() in folgen() would return -1 for a rule that has it, so a new enum value needs an
// entry.
constexpr std::array alleTrigger{Flow::Trigger::zurAbnahmeOhnePruefTask, Flow::Trigger::fristUeberschritten,
                                  Flow::Trigger::externStill,             Flow::Trigger::taskOhneOwner,
                                  Flow::Trigger::gateKriterienErfuellt,   Flow::Trigger::ratioUnterSchwelle};
// The same holds for the actions, except that folgeAktionen() may leave out kiAnalyse.
constexpr std::array alleAktionen{Flow::Aktion::benachrichtigung, Flow::Aktion::nachfassEntwurf, Flow::Aktion::kiAnalyse,
                                  Flow::Aktion::wizardVorschlagen, Flow::Aktion::pruefTaskErzeugen,
                                  Flow::Aktion::taskErzeugen,     Flow::Aktion::statusVorschlag};

// For other triggers folgen() hides the threshold row. A stored threshold survives that, because
// choosing a trigger writes nothing but the trigger.
bool mitSchwelle(Flow::Trigger t)
{
    return t == Flow::Trigger::externStill || t == Flow::Trigger::ratioUnterSchwelle;
}

} // namespace

// The controls take m_formular as their parent while members are being initialised. Initialisation
// follows the order of declaration, so m_formular has to be declared before them in the class.
FlowEditorView::FlowEditorView(ProjectStore& projects, QString projectId, QUuid flowId, QWidget* parent)
    : SheetFrame(QStringLiteral("slider.horizontal.3"), tr("Flow bearbeiten"), parent, Koerper::fest)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_flowId(flowId)
    , m_fehlt(new QLabel(tr("Flow nicht gefunden."), this))
    , m_verloren(new QLabel(this))
    , m_formular(new QWidget(this))
    , m_name(new QLineEdit(m_formular))
    , m_trigger(new QComboBox(m_formular))
    , m_schwelleZeile(nullptr)
    , m_schwelle(new ZahlFeld(2, tr("z. B. 5"), m_formular))
    , m_aktion(new QComboBox(m_formular))
    , m_modusZeile(nullptr)
    , m_modus(new SegmentWahl({{tr("direkt"), {}}, {tr("via PL-Dialog"), {}}}, m_formular))
    , m_vorschlag(new WizardHinweis(tr("Diese Aktion setzt Status oder legt Aufgaben an. Sie wirkt ausschließlich als "
                                       "Vorschlag im PL-Dialog — das ist nicht einstellbar."),
                                    QStringLiteral("person.crop.circle.badge.checkmark"), Kit::Role::purple, m_formular))
    , m_ki(new WizardHinweis(tr("Dieser Flow stößt einen KI-Lauf an. Er sammelt seine Treffer, startet aber nur auf "
                                "ausdrückliche Auslösung — Tokens entstehen nie nebenbei."),
                             QStringLiteral("sparkles"), Kit::Role::orange, m_formular))
{
    Kit::setFesteBlattGroesse(*this, {520, 480});
    QVBoxLayout* spalte = SheetFrame::inhalt();
    m_fehlt->setObjectName(QStringLiteral("flowFehlt"));
    Kit::setTextRole(m_fehlt, Kit::Role::secondary);
    spalte->addWidget(m_fehlt);
    m_verloren->setObjectName(QStringLiteral("flowVerloren"));
    // The message quotes what the user typed; as plain text, markup in it is shown literally and
    // not interpreted.
    m_verloren->setTextFormat(Qt::PlainText);
    m_verloren->setWordWrap(true);
    Kit::setTextRole(m_verloren, Kit::Role::orange);
    m_verloren->hide();
    spalte->addWidget(m_verloren);

    m_formular->setObjectName(QStringLiteral("flowFormular"));
    m_name->setObjectName(QStringLiteral("flowName"));
    m_trigger->setObjectName(QStringLiteral("flowTrigger"));
    m_schwelle->setObjectName(QStringLiteral("schwelleFeld"));
    m_aktion->setObjectName(QStringLiteral("flowAktion"));
    m_modus->setObjectName(QStringLiteral("modusWahl"));
    m_vorschlag->setObjectName(QStringLiteral("vorschlagHinweis"));
    m_ki->setObjectName(QStringLiteral("kiHinweis"));
    auto* inhalt = new QVBoxLayout(m_formular);
    inhalt->setContentsMargins(0, 0, 0, 0);
    inhalt->setSpacing(Kit::space::large);
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    inhalt->addWidget(m_name);
    // Each entry carries the enum value as its data. Handlers and findData() go by that value, so
    // the order of the list can change without touching them.
    for (Flow::Trigger t : alleTrigger)
        m_trigger->addItem(Flow::uiLabel(t), int(t));
    m_trigger->setAccessibleName(tr("Wenn"));
    inhalt->addWidget(zeile(tr("Wenn"), m_trigger));
    m_schwelle->setMaximumWidth(100);
    // zeile() hands the label out as well, because folgen() changes its wording with the trigger.
    m_schwelleZeile = zeile(QString(), m_schwelle, &m_schwelleLabel);
    m_schwelleZeile->setObjectName(QStringLiteral("schwelleZeile"));
    m_schwelleLabel->setObjectName(QStringLiteral("schwelleLabel"));
    inhalt->addWidget(m_schwelleZeile);
    // The action box is still empty at this point; the first folgen() fills it through
    // folgeAktionen().
    m_aktion->setAccessibleName(tr("Dann"));
    inhalt->addWidget(zeile(tr("Dann"), m_aktion));
    m_modusZeile = zeile(tr("Modus"), m_modus);
    m_modusZeile->setObjectName(QStringLiteral("modusZeile"));
    inhalt->addWidget(m_modusZeile);
    inhalt->addWidget(m_vorschlag);
    inhalt->addWidget(m_ki);
    spalte->addWidget(m_formular);
    spalte->addStretch(1);
    addFertig()->setObjectName(QStringLiteral("fertigKnopf"));

    // textEdited comes from the user's typing and not from setText(), so a refresh by folgen()
    // does not write the name back into the store.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        schreiben([&](Flow& f) { f.name = Flows::nameGespeichert(TextMatch::horizontalGetrimmt(text)); });
    });
    // Once typing ends what is typed is stored over a sync that came meanwhile
    // (a field only passed through stores nothing), and the field shows the
    // name as stored.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        const QString name = Flows::nameGespeichert(TextMatch::horizontalGetrimmt(m_name->text()));
        if (const Flow* f = flow(); f && f->name != name && Eingabeschutz::getippt(m_name))
            schreiben([&](Flow& g) { g.name = name; });
        // Looked up a second time, because the write above may have changed the project and with
        // it the place the first pointer led to.
        if (const Flow* f = flow(); f && m_name->text() != Flows::nameAnzeige(f->name))
            m_name->setText(Flows::nameAnzeige(f->name));
    });
    // activated is sent for a choice by the user, not for setCurrentIndex(), so showing the stored
    // trigger causes no write.
    connect(m_trigger, &QComboBox::activated, this, [this](int i) {
        const auto t = Flow::Trigger(m_trigger->itemData(i).toInt());
        schreiben([&](Flow& f) { f.trigger = t; });
    });
    // An empty optional is stored as it is and leaves the rule without a threshold.
    connect(m_schwelle, &ZahlFeld::festgelegt, this, [this](const std::optional<double>& wert) {
        schreiben([&](Flow& f) { f.schwelle = wert; });
    });
    connect(m_aktion, &QComboBox::activated, this, [this](int i) {
        const auto a = Flow::Aktion(m_aktion->itemData(i).toInt());
        schreiben([&](Flow& f) { f.aktion = a; });
    });
    // Index 0 is "direkt" and 1 is "via PL-Dialog", in the order given to SegmentWahl in the
    // constructor; folgen() maps the mode back the same way. All three places have to change
    // together.
    connect(m_modus, &SegmentWahl::gewaehltGeaendert, this, [this](int i) {
        schreiben([&](Flow& f) { f.modus = i == 0 ? Flow::Modus::direkt : Flow::Modus::viaPLDialog; });
    });
    connect(&m_projects, &ProjectStore::projectsChanged, this, &FlowEditorView::folgen);
    // The switch for AI functions decides whether the AI action is on offer, so of all settings
    // this one alone needs a refresh.
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == KI::aktivDefault.key)
            folgen();
    });
    folgen();
}

FlowEditorView* FlowEditorView::oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId, const QUuid& flowId)
{
    // open() returns at once and the sheet later deletes itself. A caller that keeps the returned
    // pointer needs a guarded one such as QPointer.
    auto* editor = new FlowEditorView(projects, projectId, flowId, parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Closing by a button or a key only hides a dialog; the sheet goes either way.
    connect(editor, &QDialog::finished, editor, &QObject::deleteLater);
    editor->open();
    return editor;
}

// Adding the control to the row's layout moves it from the form into the row widget, so hiding the
// row hides label and control together. The label has a fixed width even when empty, which keeps
// the controls aligned below each other.
QWidget* FlowEditorView::zeile(const QString& label, QWidget* control, QLabel** labelOut)
{
    auto* z = new QWidget(m_formular);
    auto* reihe = new QHBoxLayout(z);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);
    auto* l = new QLabel(label, z);
    l->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(l, Kit::Role::secondary);
    l->setFixedWidth(labelBreite);
    reihe->addWidget(l);
    reihe->addWidget(control);
    reihe->addStretch(1);
    if (labelOut)
        *labelOut = l;
    return z;
}

// Gives nullptr when either the project or the rule is gone. The pointer leads into the store's
// own data, so use it right away and fetch it again after a change.
const Flow* FlowEditorView::flow() const
{
    const Project* p = m_projects.project(m_projectId);
    if (!p)
        return nullptr;
    auto it = std::find_if(p->flows.begin(), p->flows.end(), [&](const Flow& f) { return f.id == m_flowId; });
    return it == p->flows.end() ? nullptr : &*it;
}

// A write to a rule or project that is gone changes nothing and says so.
void FlowEditorView::schreiben(const std::function<void(Flow&)>& aenderung)
{
    // The callers set one field each, so a value that a sync has meanwhile changed in another
    // field of the rule is not overwritten with an old one.
    const ProjektTeil::Regel teil{m_flowId};
    if (!m_projects.aendernTeil(m_projectId, teil, aenderung))
        NichtUebernommen::meldenTeil(this, m_projects, m_projectId, teil);
}

void FlowEditorView::folgen()
{
    const Flow* f = flow();
    // Asked before the form goes, which takes the keyboard with it.
    if (const QString getippt = f ? QString() : inArbeit(); !getippt.isEmpty()) {
        // A later call finds the focus outside the hidden form, gets an empty text from inArbeit()
        // and so leaves this message standing.
        m_verloren->setText(tr("Der Flow wurde gelöscht, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.")
                                .arg(getippt));
        m_verloren->show();
    }
    m_fehlt->setVisible(!f);
    m_formular->setVisible(f);
    if (!f)
        return;
    // Blanks at the end are not stored: a field that differs only by them stays as typed.
    const QString name = Flows::nameAnzeige(f->name);
    // With "Frist" stored and "Frist " in the field, the trimmed text matches and the typed one is
    // passed on, so the blank before the next word is not lost. With "Frist 2" stored they differ,
    // and the stored name is passed.
    Eingabeschutz::zeige(m_name, TextMatch::horizontalGetrimmt(m_name->text()) == name ? m_name->text() : name);
    Eingabeschutz::zeige(m_trigger, m_trigger->findData(int(f->trigger)));
    m_schwelleZeile->setVisible(mitSchwelle(f->trigger));
    const bool ratio = f->trigger == Flow::Trigger::ratioUnterSchwelle;
    m_schwelleLabel->setText(ratio ? tr("Ab welcher Ratio") : tr("Ab wie vielen AT"));
    // A ratio has no unit; the working days the label names may follow the number ("5 AT").
    m_schwelle->setEinheiten(ratio ? QStringList() : QStringList{QStringLiteral("AT")});
    m_schwelle->setAccessibleName(m_schwelleLabel->text());
    m_schwelle->setWert(f->schwelle);
    folgeAktionen(*f);
    const bool statuswirksam = Flow::statuswirksam(f->aktion);
    // An action that affects status has no choice of mode, so the notice takes the place of the
    // row. The stored mode is not changed by this.
    m_modusZeile->setVisible(!statuswirksam);
    // Set even while the row is hidden, so the right segment is already chosen when another action
    // brings the row back.
    m_modus->setGewaehlt(f->modus == Flow::Modus::direkt ? 0 : 1);
    m_vorschlag->setVisible(statuswirksam);
    m_ki->setVisible(f->aktion == Flow::Aktion::kiAnalyse);
}

// The value of the control the user is changing, or empty when the user is in none.
QString FlowEditorView::inArbeit() const
{
    // The focus widget is that of the whole application and may belong to another window, hence
    // the ancestor check.
    QWidget* fokus = QApplication::focusWidget();
    if (!fokus || !m_formular->isAncestorOf(fokus))
        return {};
    // The mode is a group of buttons without text input, so its value is the caption of the chosen
    // one, for example "via PL-Dialog".
    if (m_modus->isAncestorOf(fokus))
        return Eingabeschutz::getippt(m_modus) ? m_modus->knopf(m_modus->gewaehlt())->text() : QString();
    return Eingabeschutz::inArbeit(m_formular);
}

// The AI action is offered only while AI functions are on, or while the rule has it.
// The list is built anew only once the user is out of it: a new list drops the row chosen.
void FlowEditorView::folgeAktionen(const Flow& f)
{
    // With AI off, a rule with another action gets six entries. One that already has kiAnalyse
    // gets all seven, since findData() would otherwise not find its action and the box would show
    // no choice.
    const bool mitKI = KI::aktiv() || f.aktion == Flow::Aktion::kiAnalyse;
    QList<int> soll;
    for (Flow::Aktion a : alleAktionen)
        if (a != Flow::Aktion::kiAnalyse || mitKI)
            soll.append(int(a));
    // The update may run later than this call, when f need no longer exist. The lambda therefore
    // takes the list and the action by value.
    Eingabeschutz::auffrischen(m_aktion, [this, soll, aktion = int(f.aktion)] {
        QList<int> ist;
        for (int i = 0; i < m_aktion->count(); ++i)
            ist.append(m_aktion->itemData(i).toInt());
        // Compares content and order; an equal list is kept, and only the current row is set.
        if (ist != soll) {
            m_aktion->clear();
            for (int a : soll)
                m_aktion->addItem(Flow::uiLabel(Flow::Aktion(a)), a);
        }
        // Comes after the rebuild, because clear() drops the current row, and goes by value,
        // because positions shift when kiAnalyse is left out.
        m_aktion->setCurrentIndex(m_aktion->findData(aktion));
    });
}

} // namespace kx
