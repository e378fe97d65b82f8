/*
 * Turns the feedback of one task into keyed rows of a ZeilenListe. zeigen rebuilds m_eintraege and
 * m_stellen from the project and then hands the row keys to the list, whose two callbacks build or
 * refill a row by looking up its key through eintrag. The data must therefore be complete before
 * setZeilen runs. eintraege reads the same m_eintraege and leaves out the lines a row hides.
 */
#include "ui/inspector/RueckmeldungenBlock.h"

#include "base/DateText.h"
#include "model/InspektorRegeln.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ZeilenListe.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kx {

namespace {

// One entry: a thin bar on its leading edge beside its lines (day and
// source, the status change, the text); a line without content is hidden.
class RueckmeldungsEintrag : public QWidget {
public:
    explicit RueckmeldungsEintrag(QWidget* parent)
        : QWidget(parent)
        , kopf(Kit::textLabel(QString(), Kit::Text::caption2, this))
        , status(Kit::textLabel(QString(), Kit::Text::caption2, this))
        , text(Kit::textLabel(QString(), Kit::Text::caption, this))
    {
        auto* spalte = new QVBoxLayout(this);
        // The left margin keeps the labels clear of the bar that paintEvent draws at the very
        // edge.
        spalte->setContentsMargins(Kit::space::row, 0, 0, 0);
        spalte->setSpacing(1);
        Kit::setTextRole(kopf, Kit::Role::tertiary);
        Kit::setTextRole(status, Kit::Role::secondary);
        Kit::setTextRole(text, Kit::Role::primary);
        for (QLabel* l : {kopf, status, text})
            spalte->addWidget(l);
    }

    // Serves new and reused rows alike, so visibility is set both ways: a row that lost its status
    // hides the label, one that gained a status shows it again.
    void zeigen(const RueckmeldungenBlock::Eintrag& e)
    {
        kopf->setText(e.kopf);
        status->setText(e.status);
        status->setVisible(!e.status.isEmpty());
        text->setText(e.text);
        text->setVisible(!e.text.isEmpty());
    }

    QLabel* kopf;
    QLabel* status;
    QLabel* text;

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
    , m_liste(new ZeilenListe(
          [this](const QString& s) {
              // m_liste is read when a row is built, not when the lambda is made; by then the
              // constructor has to have set it, which holds as rows first come with zeigen.
              auto* w = new RueckmeldungsEintrag(m_liste);
              w->zeigen(eintrag(s));
              return w;
          },
          [this](QWidget* w, const QString& s) { static_cast<RueckmeldungsEintrag*>(w)->zeigen(eintrag(s)); }, this))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->addWidget(m_liste);
    m_liste->setAbstand(Kit::space::row);
}

void RueckmeldungenBlock::zeigen(const Project* project, const QUuid& aufgabeId)
{
    m_eintraege.clear();
    std::vector<QUuid> ids;
    const DateText datum;
    for (const Rueckmeldung& r : InspektorRegeln::rueckmeldungen(project, aufgabeId)) {
        Eintrag e{datum.skeleton(r.datum.toDateTime(), u"dMMM") + QStringLiteral(" · ") + Rueckmeldung::quelleAnzeige(r.quelle), QString(),
                  Rueckmeldung::textAnzeige(r.text)};
        // Both ends of the change are needed: with only the old or only the new status the line
        // stays empty and the row hides it.
        if (r.statusAlt && r.statusNeu)
            e.status = kurzLabel(*r.statusAlt) + QStringLiteral(" → ") + kurzLabel(*r.statusNeu);
        m_eintraege.push_back(std::move(e));
        ids.push_back(r.id);
    }
    // ids was filled in step with m_eintraege, so a key's place counts for both. m_stellen has to
    // be replaced before setZeilen, or the callbacks would look up new keys in the old map.
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    m_stellen = std::move(stellen);
    m_liste->setZeilen(std::move(schluessel));
}

const RueckmeldungenBlock::Eintrag& RueckmeldungenBlock::eintrag(const QString& schluessel) const
{
    // Takes only keys from the last zeigen: value() answers 0 for an unknown key, which is the
    // place of the first entry.
    return m_eintraege[std::size_t(m_stellen.value(schluessel))];
}

std::vector<QStringList> RueckmeldungenBlock::eintraege() const
{
    std::vector<QStringList> out;
    for (const Eintrag& e : m_eintraege) {
        QStringList zeilen{e.kopf};
        if (!e.status.isEmpty())
            zeilen << e.status;
        if (!e.text.isEmpty())
            zeilen << e.text;
        out.push_back(zeilen);
    }
    return out;
}

} // namespace kx
