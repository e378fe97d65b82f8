#include "ai/LLMClient.h"

#include "model/TextMatch.h"

#include <QSet>
#include <QStringList>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Collects one line per person; the first offer of a folded name wins.
class Bekannte {
public:
    void anbieten(const QString& rohName, const QStringList& details)
    {
        const QString name = TextMatch::horizontalGetrimmt(rohName); // a name is one line of master data
        if (name.isEmpty())
            return;
        const QString schluessel = TextMatch::kern(name);
        if (m_gesehen.contains(schluessel))
            return;
        m_gesehen.insert(schluessel);
        QStringList vorhanden;
        for (const QString& detail : details)
            if (!detail.isEmpty())
                vorhanden.append(detail);
        m_zeilen.append(vorhanden.isEmpty() ? name : name + u" — "_s + vorhanden.join(u", "_s));
    }

    const QStringList& zeilen() const { return m_zeilen; }

private:
    QSet<QString> m_gesehen;
    QStringList m_zeilen;
};

} // namespace

QString LLMClient::bekanntenBlock(const std::vector<Person>& personen, const std::vector<Beteiligter>& beteiligte)
{
    Bekannte bekannte;
    for (const Beteiligter& b : beteiligte)
        bekannte.anbieten(b.name, {b.organisation, b.funktion});
    for (const Person& p : personen)
        bekannte.anbieten(p.name, {});

    const QStringList& zeilen = bekannte.zeilen();
    if (zeilen.isEmpty())
        return {};
    QStringList eintraege;
    for (const QString& zeile : zeilen.first(qMin<qsizetype>(zeilen.size(), maxBekannte)))
        eintraege.append(u"- "_s + zeile);
    QString block = u"BEKANNTE PERSONEN (gepflegte Stammdaten — verbindlich):\n"_s + eintraege.join(u'\n');
    if (zeilen.size() > maxBekannte)
        block += u"\n(… "_s + QString::number(zeilen.size() - maxBekannte) + u" weitere nicht aufgeführt)"_s;
    return block + u"\n\n"_s;
}

} // namespace kx
