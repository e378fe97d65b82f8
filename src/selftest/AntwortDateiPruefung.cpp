/*
 * Takes a saved answer through the steps of RohJSON one by one and prints what each yields: read
 * the text, cut out the object, decode it as ProtokollDoc. If no object can be cut out, run looks
 * for the reason instead. Lengths are counted in graphemes, and a decoding error becomes a line of
 * output.
 */
#include "selftest/AntwortDateiPruefung.h"

#include "ai/RohJSON.h"
#include "base/Graphemes.h"
#include "model/ProtokollDoc.h"
#include "selftest/SelbsttestBericht.h"

#include <QFile>
#include <QStringDecoder>

#include <ostream>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// Missing, unreadable or not UTF-8: the empty text.
QString lesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The bytes are converted while text is being built, so hasError has a meaning only after this
    // line.
    const QString text = decoder(datei.readAll());
    return decoder.hasError() || datei.error() != QFileDevice::NoError ? QString() : text;
}

} // namespace

void AntwortDateiPruefung::run(const QString& pfad, std::ostream& out)
{
    const QString text = lesen(pfad);
    SelbsttestBericht::zeile(out, u"Eingabe: "_s + QString::number(Graphemes::count(text)) + u" Zeichen"_s);
    if (const auto objekt = RohJSON::objekt(text)) {
        SelbsttestBericht::zeile(out, u"Objekt geschnitten: "_s + QString::number(Graphemes::count(*objekt)) + u" Zeichen"_s);
        // A complete object can still fail to fit ProtokollDoc; the catch below then prints the
        // decoder's reason.
        try {
            const ProtokollDoc doc = RohJSON::dekodiere<ProtokollDoc>(objekt->toUtf8());
            SelbsttestBericht::zeile(out, u"✓ dekodiert — titel: "_s + Graphemes::prefix(doc.titel, 60));
            SelbsttestBericht::zeile(out, u"  kontext: %1 · todos: %2 · termine: %3 · verantwortlichkeiten: %4"_s.arg(doc.kontext.size())
                           .arg(doc.todos.size())
                           .arg(doc.termine.size())
                           .arg(doc.verantwortlichkeiten.size()));
        } catch (const Dekodierfehler& fehler) {
            SelbsttestBericht::zeile(out, u"✗ Decoder: "_s + RohJSON::grund(fehler));
        }
        return;
    }
    const QString ohneZaun = RohJSON::ohneZaun(text);
    // An opening brace with no complete object after it means the answer broke off: {"titel":"Kick
    // gives true, while a plain sentence without braces gives false.
    const bool abgebrochen = ohneZaun.contains(u'{') && !RohJSON::objekt(ohneZaun);
    SelbsttestBericht::zeile(out, u"✗ kein vollständiges Objekt — abgebrochen: "_s + (abgebrochen ? u"true"_s : u"false"_s));
}

void AntwortDateiPruefung::runAndExit(const QString& pfad)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) {
        run(pfad, out);
        return 0;
    });
}

} // namespace kx
