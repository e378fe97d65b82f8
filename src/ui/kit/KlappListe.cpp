/*
 * Shows a list of sentences of which only the first few are visible until a button unfolds the
 * rest. New sentences become ids, the ids become line keys, and the key order and the text behind
 * each key are stored before zeigen() hands the visible keys to the inner list. That list calls
 * back with a key alone, so the text must already be stored by then. Folding changes only how many
 * keys are passed on.
 */
#include "ui/kit/KlappListe.h"

#include "ui/kit/Kit.h"
#include "ui/kit/ZeilenListe.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Sentences stand for ids, so that the list's own keying gives a repeated sentence a line of its own.
const QUuid satzRaum(QStringLiteral("{6f1c2a7e-3b94-4d0e-9a51-2c8e7d4b1f60}"));

} // namespace

KlappListe::KlappListe(const QStringList& zeilen, const QString& zeilenName, QWidget* parent)
    : QWidget(parent)
    , m_name(zeilenName)
    , m_liste(new ZeilenListe(
          [this](const QString& schluessel) -> QWidget* {
              QLabel* l = Kit::textLabel(QStringLiteral("• ") + m_texte.value(schluessel), Kit::Text::callout, nullptr);
              l->setObjectName(m_name);
              return l;
          },
          // A key stands for its sentence: a kept line has nothing to refresh.
          [](QWidget*, const QString&) {}, this))
    , m_knopf(new QPushButton(this))
{
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::stepGap);
    m_liste->setAlleBauen();
    m_liste->setAbstand(Kit::space::stepGap);
    stapel->addWidget(m_liste);
    m_knopf->setObjectName(QStringLiteral("klappKnopf"));
    m_knopf->setFlat(true);
    m_knopf->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(m_knopf, Kit::Role::accent);
    connect(m_knopf, &QPushButton::clicked, this, [this] { setOffen(!m_offen); });
    stapel->addWidget(m_knopf, 0, Qt::AlignLeft);
    setZeilen(zeilen);
}

// The id is derived from the sentence itself, so the same sentence yields the same id on each
// call. The keys must come back in the order of the sentences, as the loop below pairs them by
// index.
void KlappListe::setZeilen(const QStringList& zeilen)
{
    std::vector<QUuid> ids;
    ids.reserve(std::size_t(zeilen.size()));
    for (const QString& satz : zeilen)
        ids.push_back(QUuid::createUuidV5(satzRaum, satz));
    m_schluessel = ZeilenListe::schluesselVon(ids).liste;
    m_texte.clear();
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        m_texte.insert(m_schluessel[std::size_t(i)], zeilen[i]);
    // A list too short to fold drops the unfolded state, so a longer one set later starts folded.
    if (qsizetype(m_schluessel.size()) <= sichtbar)
        m_offen = false;
    zeigen();
}

void KlappListe::setOffen(bool offen)
{
    if (qsizetype(m_schluessel.size()) <= sichtbar || offen == m_offen)
        return;
    m_offen = offen;
    zeigen();
}

// Folded, only the first lines are built; the others go until unfolded again.
void KlappListe::zeigen()
{
    const auto n = qsizetype(m_schluessel.size());
    const qsizetype gezeigt = m_offen ? n : std::min<qsizetype>(n, sichtbar);
    m_liste->setZeilen({m_schluessel.begin(), m_schluessel.begin() + gezeigt}, false);
    m_knopf->setVisible(n > sichtbar);
    if (n > sichtbar)
        m_knopf->setText(m_offen ? tr("Weniger anzeigen") : tr("… und %n weitere", nullptr, int(n - sichtbar)));
}

} // namespace kx
