/*
 * Ties a plain text editor to the task's notes: an edit writes the whole text through m_pfad, and
 * zeigen() shows the stored text again.
 */
#include "ui/inspector/NotizenBlock.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"

namespace kx {

NotizenBlock::NotizenBlock(const InspektorPfad& pfad, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_pfad(pfad)
{
    setAccessibleName(tr("Notizen"));
    setFont(Kit::font(Kit::Text::callout));
    setMinimumHeight(56);
    setMaximumHeight(140);
    // Tab moves on to the next field instead of entering a tab character.
    setTabChangesFocus(true);
    // A refresh shows the stored text with this block's signals held.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = toPlainText();
        m_pfad.aufgabe([&](ProjektAufgabe& a) { a.notizen = text; });
    });
}

void NotizenBlock::zeigen(const ProjektAufgabe& aufgabe)
{
    Eingabeschutz::zeige(this, aufgabe.notizen);
}

} // namespace kx
