#include "ui/kit/BedarfsAuswahl.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

namespace kx {

BedarfsAuswahl::BedarfsAuswahl(Angebot angebot, QWidget* parent)
    : QComboBox(parent)
    , m_angebot(std::move(angebot))
{
    // A new choice changes the text and so the width.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { updateGeometry(); });
}

void BedarfsAuswahl::zeigen(const Eintrag& eintrag)
{
    const bool gleich = eintrag.text == m_gezeigt.text && eintrag.wert == m_gezeigt.wert;
    m_gezeigt = eintrag;
    const bool inBenutzung = hasFocus() || (view() && view()->isVisible());
    if (m_gefuellt && inBenutzung) {
        const QSignalBlocker still(this);
        const int index = eintrag.wert.isNull() ? 0 : findData(eintrag.wert);
        if (index >= 0 && itemText(index) == eintrag.text) {
            setCurrentIndex(index);
            return;
        }
        // The offer changed under the list: list it anew, unless the user is choosing in it.
        if (!view()->isVisible())
            fuellen();
        return;
    }
    if (!m_gefuellt && gleich && count() == 1)
        return;
    const QSignalBlocker still(this);
    m_gefuellt = false;
    clear();
    addItem(eintrag.text, eintrag.wert);
    updateGeometry();
}

void BedarfsAuswahl::fuellen()
{
    const QSignalBlocker still(this);
    clear();
    int gewaehlt = -1;
    for (const Eintrag& e : m_angebot()) {
        if (gewaehlt < 0 && e.wert == m_gezeigt.wert)
            gewaehlt = count();
        addItem(e.text, e.wert);
    }
    // A choice the offer no longer holds stays visible as it was shown.
    if (gewaehlt < 0) {
        gewaehlt = count();
        addItem(m_gezeigt.text, m_gezeigt.wert);
    }
    setCurrentIndex(gewaehlt);
    m_gefuellt = true;
}

void BedarfsAuswahl::showPopup()
{
    if (!m_gefuellt)
        fuellen();
    QComboBox::showPopup();
}

void BedarfsAuswahl::focusInEvent(QFocusEvent* event)
{
    // Filled on focus, so the arrow keys move through the whole list.
    if (!m_gefuellt)
        fuellen();
    QComboBox::focusInEvent(event);
}

QSize BedarfsAuswahl::sizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QFontMetrics fm(font());
    const QSize text(fm.horizontalAdvance(currentText()) + 4, fm.height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

QSize BedarfsAuswahl::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace kx
