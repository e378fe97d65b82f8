/*
 * Implements a text field whose preferred height follows its wrapped text. An edit calls
 * updateGeometry, the layout then asks for the size again, and the size methods go through
 * heightForWidth to zeilenBei, which counts the lines. Text from the program comes in through
 * folgen, text from the user goes out through bearbeitet.
 */
#include "ui/meeting/WachsFeld.h"

#include "ui/kit/Eingabeschutz.h"

#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kx {

WachsFeld::WachsFeld(const QString& platzhalter, int maxZeilen, QWidget* parent)
    : QPlainTextEdit(parent), m_maxZeilen(maxZeilen)
{
    setPlaceholderText(platzhalter);
    setAccessibleName(platzhalter);
    setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next field instead of inserting a tab character.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        Q_EMIT bearbeitet(toPlainText());
    });
}

void WachsFeld::folgen(const QString& text)
{
    // The text is captured by value, so the callback does not depend on the caller's string.
    Eingabeschutz::auffrischen(this, [this, text] {
        // Setting equal text again would still reset the cursor and the undo history.
        if (toPlainText() == text)
            return;
        setPlainText(text);
        updateGeometry();
    });
}

int WachsFeld::zeilenBei(int breite) const
{
    // Laid out here at the asked width: the editor's own layout knows only
    // its current width and lays out lazily what is on screen.
    const QMargins rand = contentsMargins();
    // For a width of 200 without contents margins, a document margin of 2 and a cursor of 1 pixel
    // this gives 195. The lower bound of 1 keeps very narrow widths from going negative.
    const qreal textBreite = std::max<qreal>(1, breite - rand.left() - rand.right() - 2 * document()->documentMargin()
                                                    - cursorWidth());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    int zeilen = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        QTextLayout layout(b.text(), document()->defaultFont());
        layout.setTextOption(option);
        layout.beginLayout();
        int imBlock = 0;
        for (QTextLine zeile = layout.createLine(); zeile.isValid(); zeile = layout.createLine()) {
            // The width decides where the line ends, and the next createLine continues from there,
            // so it must be set first.
            zeile.setLineWidth(textBreite);
            ++imBlock;
        }
        layout.endLayout();
        // An empty paragraph still takes a line: "a", an empty line and "b" count as 3.
        zeilen += std::max(1, imBlock);
    }
    return std::max(1, zeilen);
}

int WachsFeld::heightForWidth(int breite) const
{
    // Beyond m_maxZeilen the height stays put and the text scrolls. Three lines of 16.5 pixels
    // give 49.5, plus 4 for the document margins, rounded up to 54, plus 2 makes 56 without
    // contents margins.
    const int zeilen = std::min(zeilenBei(breite), m_maxZeilen);
    const QMargins rand = contentsMargins();
    const qreal text = zeilen * QFontMetricsF(document()->defaultFont()).lineSpacing();
    return int(std::ceil(text + 2 * document()->documentMargin())) + rand.top() + rand.bottom() + 2;
}

QSize WachsFeld::sizeHint() const
{
    const int breite = width() > 0 ? width() : QPlainTextEdit::sizeHint().width();
    return {QPlainTextEdit::sizeHint().width(), heightForWidth(breite)};
}

QSize WachsFeld::minimumSizeHint() const
{
    // The full height is also the minimum, so a tight layout cannot squeeze the field below its
    // text.
    return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()};
}

} // namespace kx
