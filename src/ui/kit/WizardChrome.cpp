/*
 * Lays out a dialog that leads through numbered steps, and two small widgets, a tinted hint and a
 * list of effects, to put on its pages. The step index and the two permission flags are the shared
 * state: the setters change one of them and then call folgeIndex, which derives the marks, the
 * footer buttons and the visible page from them. The buttons go through the same setter as the
 * wizard's own code. Finishing runs the caller's action first and accepts the dialog only if that
 * does not answer false.
 */
#include "ui/kit/WizardChrome.h"
#include "ui/kit/UngelesenerText.h"

#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int markSide = 20;

// The numbered circle of one step.
class StepCircle : public QWidget {
public:
    StepCircle(int nummer, WizardChrome::Marke marke, QWidget* parent)
        : QWidget(parent)
        , m_nummer(nummer)
        , m_marke(marke)
    {
        setFixedSize(markSide, markSide);
    }

    void setMarke(WizardChrome::Marke marke)
    {
        // An unchanged state asks for no repaint; markenZeigen sets every circle on each refresh.
        if (marke == m_marke)
            return;
        m_marke = marke;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Kit::Role role = m_marke == WizardChrome::Marke::erledigt ? Kit::Role::green
            : m_marke == WizardChrome::Marke::aktuell                   ? Kit::Role::accent
                                                                         : Kit::Role::secondary;
        const QColor colour = Kit::colour(role, palette());
        painter.setPen(Qt::NoPen);
        // The disc is a see-through wash of the same colour that then draws the check or the
        // number at full strength.
        painter.setBrush(Kit::withAlpha(
            colour, m_marke == WizardChrome::Marke::offen ? Kit::alpha::stepAhead : Kit::alpha::stepMark));
        painter.drawEllipse(rect());
        if (m_marke == WizardChrome::Marke::erledigt) {
            const int side = Kit::symbolPixels(10);
            painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                               symbolPixmap(QStringLiteral("checkmark"), side, colour, devicePixelRatioF()));
            // A finished step shows the check in place of its number.
            return;
        }
        painter.setPen(colour);
        painter.setFont(Kit::bold(Kit::font(Kit::Text::caption2, font())));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_nummer));
    }

private:
    int m_nummer;
    WizardChrome::Marke m_marke;
};

// Both forward buttons start as default; folgeIndex then leaves that only to the one shown.
QPushButton* prominent(QPushButton* button)
{
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}

} // namespace

// The member m_felder is declared before the widgets and so is filled first. The finish button's
// title must be read from it, as the parameter has been moved from by then.
WizardChrome::WizardChrome(Felder felder, std::function<bool()> abschluss, QWidget* parent)
    : QDialog(parent)
    , m_felder(std::move(felder))
    , m_abschlussAktion(std::move(abschluss))
    , m_titel(new GekuerzteZeile(this))
    , m_untertitel(new GekuerzteZeile(this))
    , m_leiste(new QHBoxLayout)
    , m_seiten(new QStackedWidget(this))
    , m_zurueck(new QPushButton(tr("Zurück"), this))
    , m_abbrechen(new QPushButton(tr("Abbrechen"), this))
    , m_weiter(prominent(new QPushButton(tr("Weiter"), this)))
    , m_abschluss(prominent(new QPushButton(Kit::woertlich(m_felder.abschlussTitel), this)))
{
    setWindowTitle(m_felder.titel);
    Kit::setFesteBlattGroesse(*this, {620, 540});

    auto* kopfZeile = new QHBoxLayout;
    // Set here: the header column's tiny gap would press the symbol against the title.
    kopfZeile->setSpacing(Kit::space::medium);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("titelSymbol"));
    icon->setPixmap(symbolPixmap(m_felder.icon, Kit::symbolPixels(17), Kit::colour(Kit::Role::primary, palette()),
                                 devicePixelRatioF()));
    m_titel->setObjectName(QStringLiteral("titel"));
    m_titel->setVoll(m_felder.titel);
    m_titel->setFont(Kit::bold(Kit::font(Kit::Text::title2, font())));
    kopfZeile->addWidget(icon);
    kopfZeile->addWidget(m_titel, 1);
    m_untertitel->setObjectName(QStringLiteral("untertitel"));
    m_untertitel->setVoll(m_felder.untertitel);
    m_untertitel->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_untertitel, Kit::Role::secondary);
    // Hidden rather than left blank, so that the header keeps no gap for it; kopfZeilen relies on
    // this too.
    m_untertitel->setVisible(!m_felder.untertitel.isEmpty());

    auto* kopf = new QVBoxLayout;
    kopf->setSpacing(Kit::space::tiny);
    kopf->addLayout(kopfZeile);
    kopf->addWidget(m_untertitel);

    m_leiste->setSpacing(Kit::space::row);
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);

    auto* fuss = new QHBoxLayout;
    fuss->addWidget(m_zurueck);
    // The stretch holds "Zurück" at the left and the rest at the right. Hidden buttons take no
    // room, so "Weiter" and the finish button appear in the same place.
    fuss->addStretch();
    fuss->addWidget(m_abbrechen);
    fuss->addWidget(m_weiter);
    fuss->addWidget(m_abschluss);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::window));
    stack->setSpacing(Kit::space::panel);
    stack->addLayout(kopf);
    stack->addLayout(m_leiste);
    stack->addWidget(linie);
    // The page alone has a stretch factor, so spare height goes to it and not to the header or
    // footer.
    stack->addWidget(m_seiten, 1);
    stack->addLayout(fuss);

    // Escape rejects the dialog through QDialog itself, like "Abbrechen".
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // On the first step this would ask for -1, which setIndex ignores.
    connect(m_zurueck, &QPushButton::clicked, this, [this] { setIndex(m_index - 1); });
    // Neither moves on past a field holding typed text that does not read.
    connect(m_weiter, &QPushButton::clicked, this, [this] {
        if (m_weiterMoeglich && !UngelesenerText::aufhalten(this))
            setIndex(m_index + 1);
    });
    connect(m_abschluss, &QPushButton::clicked, this, &WizardChrome::abschliessen);
    // The bar comes first: folgeIndex updates the marks that baueLeiste puts into m_marken.
    baueLeiste();
    folgeIndex();
}

// Sorts a step by its place relative to the current one, both counted from 0: with aktuell 1, step
// 0 is erledigt, step 1 aktuell and step 2 offen.
WizardChrome::Marke WizardChrome::marke(int schritt, int aktuell)
{
    if (schritt < aktuell)
        return Marke::erledigt;
    return schritt == aktuell ? Marke::aktuell : Marke::offen;
}

// Pages match steps by the order of these calls. The refresh shows the new page at once if the
// index already stands on it.
void WizardChrome::addSeite(QWidget* seite)
{
    m_seiten->addWidget(seite);
    folgeIndex();
}

void WizardChrome::setIndex(int index)
{
    // Setting the same index again emits nothing, so a listener may set it back without a loop.
    if (index == m_index || index < 0)
        return;
    m_index = index;
    folgeIndex();
    // Emitted last, so that listeners find the marks, buttons and page already on the new step.
    Q_EMIT indexChanged(m_index);
}

// The flag belongs to the frame, not to a step: it keeps its value when the index changes, so a
// wizard sets it anew for a step with other conditions. It holds back the button, not a direct
// setIndex.
void WizardChrome::setWeiterMoeglich(bool moeglich)
{
    m_weiterMoeglich = moeglich;
    folgeIndex();
}

void WizardChrome::setAbschlussMoeglich(bool moeglich)
{
    m_abschlussMoeglich = moeglich;
    folgeIndex();
}

void WizardChrome::setUntertitel(const QString& untertitel)
{
    m_felder.untertitel = untertitel;
    m_untertitel->setVoll(untertitel);
    m_untertitel->setVisible(!untertitel.isEmpty());
}

QStringList WizardChrome::kopfZeilen() const
{
    QStringList zeilen{m_titel->voll()};
    // isHidden asks only whether the label itself was hidden, so the answer is right even before
    // the dialog is shown, when isVisible would be false.
    if (!m_untertitel->isHidden())
        zeilen.append(m_untertitel->voll());
    return zeilen;
}

// The bar is made once; moving between steps only changes each mark's state.
void WizardChrome::baueLeiste()
{
    for (int i = 0; i < m_felder.schritte.size(); ++i) {
        // A connector stands before each step but the first: three steps have two.
        if (i > 0) {
            auto* verbinder = new QFrame(this);
            verbinder->setFixedSize(18, 1);
            verbinder->setAutoFillBackground(true);
            QPalette p = verbinder->palette();
            p.setColor(QPalette::Window, Kit::colour(Kit::Role::quaternary, palette()));
            verbinder->setPalette(p);
            m_leiste->addWidget(verbinder);
        }
        auto* marke = new QWidget(this);
        auto* zeile = new QHBoxLayout(marke);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(Kit::space::stepGap);
        // The local widget hides the static function of the same name, hence the qualified call.
        // Numbers shown count from 1, indexes from 0.
        zeile->addWidget(new StepCircle(i + 1, WizardChrome::marke(i, m_index), marke));
        auto* titel = new QLabel(m_felder.schritte[i], marke);
        titel->setFont(Kit::font(Kit::Text::caption, font()));
        zeile->addWidget(titel);
        marke->setAccessibleName(m_felder.schritte[i]);
        m_leiste->addWidget(marke);
        // Position i in m_marken must stay step i; markenZeigen reckons each state from it.
        // Connectors are left out for that reason.
        m_marken.append(marke);
    }
    m_leiste->addStretch();
}

void WizardChrome::markenZeigen()
{
    for (int i = 0; i < m_marken.size(); ++i) {
        QWidget* marke = m_marken[i];
        const Marke zustand = WizardChrome::marke(i, m_index);
        // The state is also readable from outside as a number: 0 erledigt, 1 aktuell, 2 offen.
        marke->setProperty("marke", int(zustand));
        // StepCircle has no Q_OBJECT, so findChild and qobject_cast cannot single it out;
        // dynamic_cast can.
        for (QObject* kind : marke->children())
            if (auto* kreis = dynamic_cast<StepCircle*>(kind))
                kreis->setMarke(zustand);
        if (auto* titel = marke->findChild<QLabel*>())
            Kit::setTextRole(titel, zustand == Marke::aktuell ? Kit::Role::primary : Kit::Role::secondary);
    }
}

// Brings everything shown in line with the index and flags. It emits nothing and changes neither,
// so it can be called at any time after the bar is built.
void WizardChrome::folgeIndex()
{
    markenZeigen();
    // With three steps, index 2 is the last. With no steps the bound is -1, so the finish button
    // shows from the start.
    const bool letzter = m_index >= m_felder.schritte.size() - 1;
    m_zurueck->setVisible(m_index >= 1);
    m_weiter->setVisible(!letzter);
    m_weiter->setEnabled(m_weiterMoeglich);
    m_abschluss->setVisible(letzter);
    m_abschluss->setEnabled(m_abschlussMoeglich);
    // Return presses whichever of the two is shown, and nothing while it is disabled.
    m_weiter->setDefault(!letzter);
    m_abschluss->setDefault(letzter);
    // The constructor comes here before there are pages, and a wizard may move on before adding
    // them all; until then the stack keeps its page.
    if (m_index < m_seiten->count())
        m_seiten->setCurrentIndex(m_index);
}

// The checks run in order: the permission flag, then unread text, then the action, so the action
// never runs while a field holds text that does not read.
void WizardChrome::abschliessen()
{
    if (!m_abschlussMoeglich || UngelesenerText::aufhalten(this))
        return;
    // An empty function would throw when called; without an action the dialog is simply accepted.
    if (m_abschlussAktion && !m_abschlussAktion())
        return;
    accept();
}

WizardHinweis::WizardHinweis(const QString& text, const QString& icon, Kit::Role tint, QWidget* parent)
    : QWidget(parent)
    , m_tint(tint)
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(Kit::space::large));
    zeile->setSpacing(Kit::space::row);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(icon, Kit::symbolPixels(10), Kit::colour(tint, palette()), devicePixelRatioF()));
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(label, Kit::Role::secondary);
    // Aligned to the top, the symbol stays beside the first line when the text wraps.
    zeile->addWidget(symbol, 0, Qt::AlignTop);
    zeile->addWidget(label, 1);
    setAccessibleName(text);
}

// Fills the whole widget behind its child labels. The colour is looked up at each paint, so the
// box follows a changed palette.
void WizardHinweis::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), Kit::radius::hintBox, Kit::radius::hintBox);
    painter.fillPath(box, Kit::withAlpha(Kit::colour(m_tint, palette()), Kit::alpha::hint));
}

// Builds one row per text, once; the texts are kept only so that zeilen() can return them. The
// heading stands even over an empty list.
WizardWirkung::WizardWirkung(const QStringList& zeilen, QWidget* parent)
    : QWidget(parent)
    , m_zeilen(zeilen)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::small);
    auto* kopf = new QLabel(tr("Wirkung"), this);
    kopf->setFont(Kit::bold(Kit::font(Kit::Text::caption, font())));
    Kit::setTextRole(kopf, Kit::Role::secondary);
    stack->addWidget(kopf);
    for (const QString& text : zeilen) {
        auto* zeile = new QHBoxLayout;
        auto* pfeil = new QLabel(this);
        pfeil->setPixmap(symbolPixmap(QStringLiteral("arrow.turn.down.right"), Kit::symbolPixels(9),
                                      Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF()));
        auto* label = new QLabel(text, this);
        // QLabel would otherwise guess the format, and a text that looks like markup would lose
        // its tags.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(Kit::font(Kit::Text::callout, font()));
        zeile->addWidget(pfeil, 0, Qt::AlignTop);
        zeile->addWidget(label, 1);
        stack->addLayout(zeile);
    }
}

} // namespace kx
