/*
 * Builds the sync errors, each with its finished user message, and turns whatever an operation
 * threw back into one line of text. The factories of ServerFehler fill only the fields that belong
 * to their kind; the others keep their defaults, such as -1 for the server version. Server text
 * passes through gekuerzt() before it enters a message.
 */
#include "sync/ServerFehler.h"

#include <QCoreApplication>
#include <QLocale>

#include <new>

namespace kx {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("kx::ServerFehler", text);
}

} // namespace

// m_utf8 is built from the member, not from the moved-from parameter, so m_meldung must stay
// declared first. It also keeps the bytes alive that what() points to.
SyncFehler::SyncFehler(QString meldung) : m_meldung(std::move(meldung)), m_utf8(m_meldung.toUtf8()) {}

AntwortZuGross::AntwortZuGross(qint64 grenze)
    : TransportFehler(QCoreApplication::translate("ServerClient", "Die Antwort des Servers ist größer als %1 und wurde nicht gelesen.")
                          .arg(QLocale().formattedDataSize(grenze, 0, QLocale::DataSizeTraditionalFormat)))
{
}

ServerFehler::ServerFehler(Art art, QString meldung) : SyncFehler(std::move(meldung)), m_art(art) {}

QString gekuerzt(const QString& text)
{
    constexpr qsizetype hoechstens = 300;
    if (text.size() <= hoechstens)
        return text;
    // Not inside a surrogate pair.
    const qsizetype schnitt = text[hoechstens - 1].isHighSurrogate() ? hoechstens - 1 : hoechstens;
    // If the 300th unit opens a surrogate pair, 299 units are kept, otherwise 300; the ellipsis
    // comes on top.
    return text.left(schnitt) + u'…';
}

ServerFehler ServerFehler::http(int status, const QString& detail)
{
    const QString kurz = gekuerzt(detail);
    QString meldung = tr("Server-Fehler %1").arg(status);
    if (!kurz.isEmpty())
        meldung += QStringLiteral(": ") + kurz;
    ServerFehler f(Art::http, meldung);
    f.m_status = status;
    f.m_detail = kurz;
    return f;
}

ServerFehler ServerFehler::konflikt(qint64 serverVersion)
{
    ServerFehler f(Art::konflikt, tr("Versionskonflikt (Server: v%1).").arg(serverVersion));
    f.m_status = 409;
    f.m_serverVersion = serverVersion;
    return f;
}

ServerFehler ServerFehler::protokoll(const SyncVertrag::Befund& befund)
{
    ServerFehler f(Art::protokoll, befund.hinweis().value_or(tr("Protokoll passt nicht.")));
    f.m_befund = befund;
    return f;
}

ServerFehler ServerFehler::keineURL()
{
    return ServerFehler(Art::keineURL, tr("Server-URL ungültig."));
}

ServerFehler ServerFehler::antwort()
{
    return ServerFehler(Art::antwort, tr("Unerwartete Server-Antwort."));
}

QString fehlerMeldung(std::exception_ptr fehler)
{
    // Needs a non-null exception_ptr. SyncFehler is caught before std::exception, its base, or its
    // German text would go through the local 8-bit encoding.
    try {
        std::rethrow_exception(fehler);
    } catch (const SyncFehler& f) {
        return f.meldung();
    } catch (const std::bad_alloc&) {
        // Work that ran out of memory on its own: nothing of it was taken.
        return QCoreApplication::translate("kx", "Der Arbeitsspeicher reicht nicht.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QCoreApplication::translate("kx", "Unbekannter Fehler");
}

} // namespace kx
