/*
 * Shows a centred icon, title and description, and gives up the icon and some vertical margin when
 * the offered room is too low. setContent() and raumAnpassen() both lead to that choice, which
 * compares the room with the height of the full form. m_titleText keeps the title as given, while
 * the label may hold a copy with added break points, so measuring starts from the member.
 */
#include "ui/kit/EmptyState.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KitStil.h"
#include "ui/kit/SymbolBild.h"
#include "ui/kit/UmbruchText.h"

#include <QLabel>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

EmptyState::EmptyState(QWidget* parent)
    : QWidget(parent)
    , m_icon(new SymbolBild(this))
    , m_title(new UmbruchText(this))
    , m_description(new UmbruchText(this))
{
    m_title->setFont(Kit::semibold(Kit::font(Kit::Text::title2, font())));
    // Titles carry data ("Keine Ergebnisse für „…“") and must fit a narrow sidebar.
    Kit::setTextRole(m_description, Kit::Role::secondary);

    for (QLabel* label : std::initializer_list<QLabel*>{m_icon, m_title, m_description}) {
        label->setAlignment(Qt::AlignCenter);
        // Data in a title that looks like markup is shown literally.
        label->setTextFormat(Qt::PlainText);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Kit::margins(Kit::space::page));
    layout->setSpacing(Kit::space::medium);
    layout->addStretch();
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch();
}

void EmptyState::setContent(const QString& symbol, const QString& title, const QString& description)
{
    m_symbol = symbol;
    m_icon->setSymbol(symbol, Kit::symbol::empty, Kit::colour(Kit::Role::tertiary, palette()));
    m_titleText = title;
    fitTitle();
    m_description->setText(description);
    // New texts change the full height, so the choice is made again for the last room given, once
    // there is a valid one.
    if (m_raum.isValid())
        raumAnpassen(m_raum);
}

void EmptyState::raumAnpassen(QSize raum)
{
    m_raum = raum;
    knappSetzen(raum.height() < volleHoehe(raum.width()));
}

// Measures the full form even while the compact one is shown: it takes the page margin, not the
// layout's current one, and counts the icon though hidden. Otherwise hiding the icon would itself
// make the full form seem to fit.
int EmptyState::volleHoehe(int breite) const
{
    const int rand = Kit::space::page;
    // With a margin of 20, a width of 30 would give -10; the wrap is measured at 1 instead.
    const int innen = std::max(1, breite - 2 * rand);
    const int abstand = layout()->spacing();
    int hoehe = 2 * rand + m_icon->sizeHint().height() + abstand + m_title->heightForWidth(innen);
    if (!m_description->text().isEmpty())
        hoehe += abstand + m_description->heightForWidth(innen);
    return hoehe;
}

void EmptyState::knappSetzen(bool knapp)
{
    if (knapp == m_knapp)
        return;
    m_knapp = knapp;
    m_icon->setVisible(!knapp);
    layout()->setContentsMargins(knapp ? QMargins(Kit::space::page, Kit::space::small, Kit::space::page, Kit::space::small)
                                       : Kit::margins(Kit::space::page));
    // Must follow the new margins, which fitTitleNow() subtracts.
    fitTitle();
}

void EmptyState::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

int EmptyState::widestWord() const
{
    const QFont& font = m_title->font();
    // Resizing changes only the room, so the words are measured again only for another text or
    // font.
    if (m_widestWord.text != m_titleText || m_widestWord.font != font) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& word : m_titleText.split(u' '))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        m_widestWord = {m_titleText, font, widest};
    }
    return m_widestWord.width;
}

void EmptyState::fitTitle()
{
    // A window built while the font configuration is read measures its titles as it is shown.
    KitStil::mitSchrift(this, [this] { fitTitleNow(); });
}

void EmptyState::fitTitleNow()
{
    const int room = contentsRect().marginsRemoved(layout()->contentsMargins()).width();
    // The common case: every word fits, and the title shows as it is.
    if (widestWord() <= room) {
        // Also removes break points left from a narrower fit.
        m_title->setText(m_titleText);
        return;
    }
    const QFontMetrics metrics(m_title->font());
    QStringList words = m_titleText.split(u' ');
    for (QString& word : words) {
        if (metrics.horizontalAdvance(word) <= room)
            continue;
        // Zero-width spaces between the letters: a break opportunity for the wrap, invisible otherwise.
        QStringList letters;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
        // Going by graphemes keeps a combining accent with its letter. "abc" has boundaries at 1,
        // 2 and 3, giving three pieces; the next call returns -1 and ends the loop.
        for (qsizetype from = 0, to = graphemes.toNextBoundary(); to > 0; from = to, to = graphemes.toNextBoundary())
            letters << word.mid(from, to - from);
        word = letters.join(QChar(0x200B));
    }
    m_title->setText(words.join(u' '));
}

QString EmptyState::title() const
{
    return m_titleText;
}

QString EmptyState::description() const
{
    return m_description->text();
}

} // namespace kx
