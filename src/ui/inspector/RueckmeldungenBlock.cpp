#include "ui/inspector/RueckmeldungenBlock.h"

#include "base/DateText.h"
#include "model/InspektorRegeln.h"
#include "ui/kit/Kit.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kx {

namespace {

// One entry: a thin bar on its leading edge beside its lines.
class RueckmeldungsEintrag : public QWidget {
public:
    RueckmeldungsEintrag(const QStringList& zeilen, bool mitStatus, QWidget* parent)
        : QWidget(parent)
    {
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(Kit::space::row, 0, 0, 0);
        spalte->setSpacing(1);
        for (int i = 0; i < zeilen.size(); ++i) {
            const bool kopf = i == 0;
            const bool status = mitStatus && i == 1;
            auto* l = Kit::textLabel(zeilen[i], kopf || status ? Kit::Text::caption2 : Kit::Text::caption, this);
            Kit::setTextRole(l, kopf ? Kit::Role::tertiary : status ? Kit::Role::secondary : Kit::Role::primary);
            spalte->addWidget(l);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 2, height()), Kit::colour(Kit::Role::quaternary, palette()));
    }
};

} // namespace

RueckmeldungenBlock::RueckmeldungenBlock(QWidget* parent)
    : QWidget(parent)
    , m_liste(new QVBoxLayout(this))
{
    m_liste->setContentsMargins({});
    m_liste->setSpacing(Kit::space::row);
}

void RueckmeldungenBlock::zeigen(const Project* project, const QUuid& aufgabeId)
{
    std::vector<QStringList> texte;
    std::vector<bool> mitStatus;
    const DateText datum;
    for (const Rueckmeldung& r : InspektorRegeln::rueckmeldungen(project, aufgabeId)) {
        QStringList zeilen{datum.skeleton(r.datum.toDateTime(), u"dMMM") + QStringLiteral(" · ") + r.quelle};
        const bool status = r.statusAlt && r.statusNeu;
        if (status)
            zeilen << kurzLabel(*r.statusAlt) + QStringLiteral(" → ") + kurzLabel(*r.statusNeu);
        if (!r.text.isEmpty())
            zeilen << r.text;
        texte.push_back(zeilen);
        mitStatus.push_back(status);
    }
    if (texte == m_texte)
        return;
    m_texte = std::move(texte);
    while (QLayoutItem* item = m_liste->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < m_texte.size(); ++i)
        m_liste->addWidget(new RueckmeldungsEintrag(m_texte[i], mitStatus[i], this));
}

} // namespace kx
