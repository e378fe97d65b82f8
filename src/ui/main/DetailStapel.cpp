#include "ui/main/DetailStapel.h"

#include "ui/kit/EmptyState.h"

#include <QLayout>

namespace kx {

DetailStapel::DetailStapel(QWidget* parent)
    : QStackedWidget(parent)
    , m_platzhalter(new EmptyState)
{
    // The first page is shown as it comes in and would lay itself out at
    // once, measuring its texts with a font; it is laid out with the window.
    QLayout* seite = m_platzhalter->layout();
    seite->setEnabled(false);
    addWidget(m_platzhalter);
    seite->setEnabled(true);
}

void DetailStapel::registrieren(Art art, Fabrik fabrik)
{
    m_fabriken.insert(art, std::move(fabrik));
}

void DetailStapel::leer(const QString& symbol, const QString& titel, const QString& text)
{
    m_platzhalter->setContent(symbol, titel, text);
    setCurrentWidget(m_platzhalter);
}

void DetailStapel::verwerfen(Art art)
{
    delete m_seiten.take(art);
    m_seitenIds.remove(art);
}

QWidget* DetailStapel::zeige(Art art, const QString& id)
{
    // A kind may have no factory (help without its pages): the column stays as it is.
    const auto fabrik = m_fabriken.constFind(art);
    if (fabrik == m_fabriken.constEnd())
        return nullptr;
    // One page per selected record: a new selection gets a fresh page; the
    // same record keeps its page in front, so its fields keep the focus.
    QPointer<QWidget>& seite = m_seiten[art];
    if (!seite || m_seitenIds.value(art) != id) {
        delete seite;
        seite = (*fabrik)(id);
        m_seitenIds.insert(art, id);
        addWidget(seite);
    }
    setCurrentWidget(seite);
    return seite;
}

} // namespace kx
