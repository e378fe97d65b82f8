#include "base/Isoliert.h"

namespace kx {

namespace {

constexpr char16_t fsi = 0x2068;
constexpr char16_t pdi = 0x2069;

bool beginntIsolat(char16_t c)
{
    return c >= 0x2066 && c <= 0x2068; // LRI, RLI, FSI
}

bool richtungszeichen(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C // the marks LRM, RLM, ALM
        || (c >= 0x202A && c <= 0x202E)               // embeddings, overrides, PDF
        || (c >= 0x2066 && c <= 0x2069);              // isolates, PDI
}

} // namespace

QString isoliert(const QString& name)
{
    QString out;
    out.reserve(name.size() + 2);
    out += QChar(fsi);
    // A closing isolate ends embeddings and overrides opened after its
    // opening one; only the isolates need to be balanced.
    int offen = 0;
    for (const QChar c : name) {
        if (beginntIsolat(c.unicode())) {
            ++offen;
        } else if (c.unicode() == pdi) {
            if (offen == 0)
                continue; // would close ours
            --offen;
        }
        out += c;
    }
    out += QString(offen + 1, QChar(pdi));
    return out;
}

QString ohneRichtungszeichen(QString name)
{
    name.removeIf([](QChar c) { return richtungszeichen(c.unicode()); });
    return name;
}

QString reinerName(QStringView name)
{
    QString rein;
    rein.reserve(name.size());
    for (const QChar c : name) {
        const auto art = c.category();
        if (art != QChar::Other_Control && art != QChar::Separator_Line && art != QChar::Separator_Paragraph
            && !richtungszeichen(c.unicode()))
            rein.append(c);
    }
    return rein;
}

} // namespace kx
