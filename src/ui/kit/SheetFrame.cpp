/*
 * Assembles a modal dialog as a column of title row, line, message bar, body, line and footer, and
 * decides when it may close. Accepting and rejecting both arrive in done(), which first makes the
 * field in use save, then asks festhalten() whether unread text holds the sheet, and only then
 * lets QDialog close. The footer methods set the terms for this: addAbbrechen() marks the sheet as
 * discarding, and right-hand buttons are guarded against unread text. keyPressEvent() covers
 * Return, which would reach the default button past that guard.
 */
#include "ui/kit/SheetFrame.h"

#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/UngelesenerText.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {
namespace {

// The line has no parent yet; the layout it is added to hands it to the dialog.
QFrame* trennlinie()
{
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    return linie;
}

} // namespace

SheetFrame::SheetFrame(const QString& symbol, const QString& titel, QWidget* parent, Koerper koerper)
    : QDialog(parent)
    , m_titel(new QLabel(titel))
    , m_untertitel(new QLabel)
    , m_meldung(new MessageBar)
    , m_inhalt(new QVBoxLayout)
    , m_kopf(new QHBoxLayout)
    , m_links(new QHBoxLayout)
    , m_rechts(new QHBoxLayout)
{
    setWindowTitle(titel);
    setModal(true);
    KeinAutoFokus::anwenden(this);
    // A scrolling body asks for no height of its own; a fixed one sizes the sheet.
    if (koerper == Koerper::rollend)
        Kit::setBlattGroesse(*this, {}, {720, 620});

    auto* icon = new QLabel;
    const int pixel = Kit::symbolPixels(22);
    icon->setPixmap(symbolPixmap(symbol, pixel, Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    m_titel->setObjectName(QStringLiteral("sheetTitel"));
    m_titel->setTextFormat(Qt::PlainText);
    m_titel->setFont(Kit::semibold(Kit::font(Kit::Text::title2)));
    m_untertitel->setObjectName(QStringLiteral("sheetUntertitel"));
    m_untertitel->setTextFormat(Qt::PlainText);
    m_untertitel->setFont(Kit::font(Kit::Text::callout));
    m_untertitel->setWordWrap(true);
    Kit::setTextRole(m_untertitel, Kit::Role::secondary);
    // Hidden until setUntertitel() brings a text, so that a sheet without a subtitle keeps no
    // empty line under its title.
    m_untertitel->hide();

    auto* titelSpalte = new QVBoxLayout;
    titelSpalte->setSpacing(Kit::space::tiny);
    titelSpalte->addWidget(m_titel);
    titelSpalte->addWidget(m_untertitel);
    m_kopf->setSpacing(Kit::space::large);
    m_kopf->setContentsMargins(Kit::margins(Kit::space::window, Kit::space::section));
    m_kopf->addWidget(icon, 0, Qt::AlignTop);
    m_kopf->addLayout(titelSpalte, 1);
    // A layout cannot be hidden as a whole, so the title row gets a widget of its own that
    // setTitel() can show and hide.
    m_kopfRahmen = new QWidget;
    m_kopfRahmen->setLayout(m_kopf);
    m_kopfLinie = trennlinie();
    // A view that draws its own title stands in a frame without one.
    m_kopfRahmen->setVisible(!titel.isEmpty());
    m_kopfLinie->setVisible(!titel.isEmpty());

    m_inhalt->setContentsMargins(Kit::margins(Kit::space::window, Kit::space::section));
    m_inhalt->setSpacing(Kit::space::card);

    auto* fuss = new QHBoxLayout;
    fuss->setContentsMargins(Kit::margins(Kit::space::window, Kit::space::card));
    // The two groups stand in the footer from the start with the stretch between them, so a button
    // added later lands on its side whatever the order of calls.
    fuss->addLayout(m_links);
    fuss->addStretch(1);
    fuss->addLayout(m_rechts);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_kopfRahmen);
    layout->addWidget(m_kopfLinie);
    layout->addWidget(m_meldung);
    if (koerper == Koerper::rollend) {
        auto* koerperWidget = new QWidget;
        auto* koerperLayout = new QVBoxLayout(koerperWidget);
        koerperLayout->setContentsMargins({});
        koerperLayout->addLayout(m_inhalt);
        // Takes the height the sections leave over, so short content stays at the top instead of
        // being spread out.
        koerperLayout->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("sheetKoerper"));
        // The body follows the width of the visible area, which lets its texts wrap there instead
        // of keeping a width of their own.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(koerperWidget);
        // No Tab stop of its own, where no ring shows: its fields scroll it to themselves.
        scroll->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(scroll, 1);
    } else {
        layout->addLayout(m_inhalt, 1);
    }
    layout->addWidget(trennlinie());
    layout->addLayout(fuss);
}

void SheetFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt's least height of a window leaves out texts that wrap at the
    // window's width, and a sheet made that low lays its parts over each
    // other: it grows to what they need at its width, as far as the screen has room.
    const QLayout* spalte = layout();
    if (!spalte || !spalte->hasHeightForWidth())
        return;
    const int noetig = Kit::aufDemBildschirm(*this, {width(), spalte->totalMinimumHeightForWidth(width())}).height();
    // The least height is only ever raised: with a minimum of 480 and a need of 540 it becomes
    // 540, while a need of 400 leaves it at 480.
    if (noetig > minimumHeight())
        setMinimumHeight(noetig);
}

void SheetFrame::setTitel(const QString& text)
{
    m_titel->setText(text);
    setWindowTitle(text);
    // Row and line go together, or an empty title would leave a lone line at the top of the sheet.
    m_kopfRahmen->setVisible(!text.isEmpty());
    m_kopfLinie->setVisible(!text.isEmpty());
}

void SheetFrame::setUntertitel(const QString& text)
{
    m_untertitel->setText(text);
    m_untertitel->setVisible(!text.isEmpty());
}

void SheetFrame::addFussWidget(QWidget* widget, int dehnung)
{
    m_links->addWidget(widget, dehnung);
}

void SheetFrame::addKopfWidget(QWidget* widget)
{
    // The title column before it has the stretch, which pushes this widget to the right end;
    // several stand in the order they were added.
    m_kopf->addWidget(widget, 0, Qt::AlignVCenter);
}

QPushButton* SheetFrame::addKnopf(const QString& text, bool rechts)
{
    auto* knopf = new QPushButton(Kit::woertlich(text));
    // Buttons in a dialog are auto-default otherwise, and one that has the focus would then take
    // Return away from the sheet's default button.
    knopf->setAutoDefault(false);
    (rechts ? m_rechts : m_links)->addWidget(knopf);
    // Left-hand buttons stay unguarded, since "Abbrechen" has to work while a field holds text it
    // could not read.
    if (rechts)
        UngelesenerText::schuetzen(knopf);
    return knopf;
}

QPushButton* SheetFrame::addAbbrechen()
{
    QPushButton* knopf = addKnopf(tr("Abbrechen"), false);
    // From here on festhalten() lets any closing other than accepting pass without a look at
    // unread text.
    m_verwirft = true;
    connect(knopf, &QPushButton::clicked, this, &QDialog::reject);
    return knopf;
}

QPushButton* SheetFrame::addBestaetigen(const QString& text)
{
    // Nothing is connected to the click here: the caller does the creating and then accepts the
    // sheet itself.
    QPushButton* knopf = addKnopf(text);
    knopf->setIcon(symbolIcon(QStringLiteral("checkmark.circle")));
    knopf->setDefault(true);
    Kit::setProminent(knopf);
    return knopf;
}

QPushButton* SheetFrame::addFertig()
{
    QPushButton* knopf = addKnopf(tr("Fertig"));
    knopf->setDefault(true);
    connect(knopf, &QPushButton::clicked, this, &QDialog::accept);
    return knopf;
}

QLabel* SheetFrame::ueberschrift(const QString& text, QWidget* parent)
{
    auto* label = Kit::textLabel(text, Kit::Text::headline, parent);
    label->setFont(Kit::semibold(label->font()));
    return label;
}

void SheetFrame::done(int ergebnis)
{
    // Has to come before the check, so that festhalten() judges the field as it stands after its
    // handling of the lost focus.
    feldVerlassen();
    if (festhalten(ergebnis))
        return;
    QDialog::done(ergebnis);
}

bool SheetFrame::festhalten(int ergebnis)
{
    // Accepting is held as often as unread text is found, and leaves m_genannt untouched, so it
    // does not use up the one hold of a plain close.
    if (ergebnis == QDialog::Accepted)
        return UngelesenerText::aufhalten(this);
    if (m_verwirft || m_genannt)
        return false;
    // With unread text the first close sets the flag and is held, the second returns false above
    // and closes. If nothing was unread the flag stays false, and a later close is checked again.
    m_genannt = UngelesenerText::aufhalten(this);
    return m_genannt;
}

void SheetFrame::keyPressEvent(QKeyEvent* event)
{
    // Return would click the default button without its own events.
    const bool eingabe = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Accepting the event ends it here: QDialog does not get to look for its default button.
    if (eingabe && UngelesenerText::aufhalten(this)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SheetFrame::feldVerlassen()
{
    // The field being typed in saves on leaving: it leaves before the sheet goes,
    // also when the window was not active and so gives it no focus change.
    if (QWidget* feld = focusWidget(); feld && feld != this) {
        // focusWidget() is the child the sheet remembers, which has the real focus only while the
        // window is active. Then clearFocus() brings about the FocusOut; otherwise it would send
        // none, and the event is made by hand.
        if (feld->hasFocus()) {
            feld->clearFocus();
        } else {
            QFocusEvent verlassen(QEvent::FocusOut, Qt::OtherFocusReason);
            // sendEvent() delivers at once, unlike a posted event, so the field has handled it
            // before done() goes on.
            QCoreApplication::sendEvent(feld, &verlassen);
        }
    }
}

} // namespace kx
