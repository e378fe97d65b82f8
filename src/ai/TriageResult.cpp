#include "ai/TriageResult.h"

#include <array>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

struct Bereich {
    const char16_t* label;
    bool TriageResult::*flag;
};

const std::array<Bereich, 9> bereiche{{
    {u"Status", &TriageResult::status},
    {u"Zusammenfassung", &TriageResult::summary},
    {u"Struktur", &TriageResult::struktur},
    {u"Governance", &TriageResult::governance},
    {u"Beteiligte", &TriageResult::beteiligte},
    {u"RACI", &TriageResult::raci},
    {u"Milestones", &TriageResult::milestones},
    {u"Risiken", &TriageResult::risiken},
    {u"Topics/Schritte", &TriageResult::topicsSchritte},
}};

QStringList labels(const TriageResult& t, bool gesetzt)
{
    QStringList result;
    for (const Bereich& b : bereiche)
        if (t.*b.flag == gesetzt)
            result.append(QString::fromUtf16(b.label));
    return result;
}

} // namespace

TriageResult TriageResult::alle()
{
    TriageResult t;
    for (const Bereich& b : bereiche)
        t.*b.flag = true;
    return t;
}

QStringList TriageResult::aktive() const
{
    return labels(*this, true);
}

QStringList TriageResult::uebersprungen() const
{
    return labels(*this, false);
}

QString TriageResult::zusammenfassung() const
{
    const QStringList an = aktive();
    const QStringList aus = uebersprungen();
    QString zeile = u"Aktualisiert: "_s + (an.isEmpty() ? u"—"_s : an.join(u", "_s));
    if (!aus.isEmpty())
        zeile += u" · Übersprungen: "_s + aus.join(u", "_s);
    if (!begruendung.isEmpty())
        zeile += u" — "_s + begruendung;
    return zeile;
}

bool fromJson(const JsonValue& v, TriageResult& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("begruendung", out.begruendung);
    r.read("status", out.status);
    r.read("summary", out.summary);
    r.read("struktur", out.struktur);
    r.read("governance", out.governance);
    r.read("beteiligte", out.beteiligte);
    r.read("raci", out.raci);
    r.read("milestones", out.milestones);
    r.read("risiken", out.risiken);
    r.read("topics_schritte", out.topicsSchritte);
    return true;
}

} // namespace kx
