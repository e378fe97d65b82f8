/*
 * Builds the fixed frame of a modal dialog: header, message line, scrolling body and footer,
 * stacked without gaps and divided by thin lines. The constructor creates the parts without a
 * parent and then hangs them into the layout tree, which gives them their owner. Sheets fill the
 * frame afterwards through inhalt(), addKopfWidget() and the button methods. Of the buttons, only
 * the one from addAbbrechen() is connected here; a sheet has to connect its others itself.
 */
#include "ui/review/ReviewSheet.h"

#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {
namespace {

QFrame* trennlinie()
{
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    return linie;
}

} // namespace

ReviewSheet::ReviewSheet(const QString& symbol, const QString& titel, QWidget* parent)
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
    resize(720, 620);

    auto* icon = new QLabel;
    const int pixel = Kit::symbolPixels(22);
    icon->setPixmap(symbolPixmap(symbol, pixel, Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    m_titel->setFont(Kit::semibold(Kit::font(Kit::Text::title2)));
    m_untertitel->setFont(Kit::font(Kit::Text::callout));
    m_untertitel->setWordWrap(true);
    Kit::setTextRole(m_untertitel, Kit::Role::secondary);
    // Stays hidden until setUntertitel() brings a text, so an empty label leaves no gap under the
    // title.
    m_untertitel->hide();

    auto* titelSpalte = new QVBoxLayout;
    titelSpalte->setSpacing(Kit::space::tiny);
    titelSpalte->addWidget(m_titel);
    titelSpalte->addWidget(m_untertitel);
    QHBoxLayout* kopf = m_kopf;
    kopf->setSpacing(Kit::space::large);
    kopf->addWidget(icon, 0, Qt::AlignTop);
    kopf->addLayout(titelSpalte, 1);

    auto* koerper = new QWidget;
    m_inhalt->setContentsMargins(Kit::margins(Kit::space::window, Kit::space::section));
    m_inhalt->setSpacing(Kit::space::card);
    auto* koerperLayout = new QVBoxLayout(koerper);
    koerperLayout->setContentsMargins({});
    koerperLayout->addLayout(m_inhalt);
    // The stretch sits in the outer layout, below m_inhalt. Sections added later therefore still
    // land above it and stay at the top when the sheet is taller than its content.
    koerperLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    // Lets the body follow the width of the viewport, so wrapped texts reflow when the sheet is
    // resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(koerper);

    auto* fuss = new QHBoxLayout;
    fuss->setContentsMargins(Kit::margins(Kit::space::window, Kit::space::card));
    fuss->addLayout(m_links);
    // The stretch pushes the two button groups apart, and each keeps the order in which its
    // buttons were added.
    fuss->addStretch(1);
    fuss->addLayout(m_rechts);

    auto* kopfRahmen = new QWidget;
    kopfRahmen->setLayout(kopf);
    kopf->setContentsMargins(Kit::margins(Kit::space::window, Kit::space::section));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(kopfRahmen);
    layout->addWidget(trennlinie());
    layout->addWidget(m_meldung);
    // Alone in having a stretch factor, the body takes the extra height while header and footer
    // keep theirs.
    layout->addWidget(scroll, 1);
    layout->addWidget(trennlinie());
    layout->addLayout(fuss);
}

void ReviewSheet::setUntertitel(const QString& text)
{
    m_untertitel->setText(text);
    m_untertitel->setVisible(!text.isEmpty());
}

void ReviewSheet::addKopfWidget(QWidget* widget)
{
    m_kopf->addWidget(widget, 0, Qt::AlignVCenter);
}

QPushButton* ReviewSheet::addKnopf(const QString& text, bool rechts)
{
    auto* knopf = new QPushButton(Kit::woertlich(text));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press the focused one. Switched off, Return is left to the button from addBestaetigen().
    knopf->setAutoDefault(false);
    (rechts ? m_rechts : m_links)->addWidget(knopf);
    return knopf;
}

QPushButton* ReviewSheet::addAbbrechen()
{
    QPushButton* knopf = addKnopf(tr("Abbrechen"), false);
    // reject() ends the dialog with the Rejected result, the same way Escape does.
    connect(knopf, &QPushButton::clicked, this, &QDialog::reject);
    return knopf;
}

QPushButton* ReviewSheet::addBestaetigen(const QString& text)
{
    QPushButton* knopf = addKnopf(text);
    knopf->setIcon(symbolIcon(QStringLiteral("checkmark.circle")));
    // A dialog has one default button at a time, so a second call of this method would take Return
    // away from the first button.
    knopf->setDefault(true);
    return knopf;
}

QLabel* ReviewSheet::ueberschrift(const QString& text, QWidget* parent)
{
    auto* label = Kit::textLabel(text, Kit::Text::headline, parent);
    label->setFont(Kit::semibold(label->font()));
    return label;
}

} // namespace kx
