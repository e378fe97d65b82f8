#include "documents/DocxText.h"

#include "base/ZipArchiv.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>

namespace kx::DocxText {

namespace {

using namespace Qt::StringLiterals;

// Text beyond this is cut later anyway; collecting stops here.
constexpr qsizetype maxZeichen = 4'000'000;

// Prefixes are not resolved (a damaged part may lack its declarations);
// the element's name is what follows the prefix.
QStringView ohnePraefix(QStringView name)
{
    const qsizetype doppelpunkt = name.indexOf(u':');
    return doppelpunkt < 0 ? name : name.sliced(doppelpunkt + 1);
}

class Sammler {
public:
    // Reads the whole part; stops early once enough text is collected.
    void lesen(QXmlStreamReader& xml)
    {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                start(ohnePraefix(xml.qualifiedName()));
                break;
            case QXmlStreamReader::EndElement:
                ende(ohnePraefix(xml.qualifiedName()));
                break;
            case QXmlStreamReader::Characters:
                if (m_imText)
                    m_text += xml.text();
                break;
            default:
                break;
            }
            if (m_text.size() > maxZeichen)
                return;
        }
    }

    QString text() const { return m_text; }

private:
    void start(QStringView name)
    {
        if (name == u"t")
            m_imText = true;
        else if (name == u"tab")
            m_text += u'\t';
        else if (name == u"br" || name == u"cr")
            m_text += u'\n';
    }

    void ende(QStringView name)
    {
        if (name == u"t")
            m_imText = false;
        else if (name == u"p")
            m_text += u'\n';
    }

    QString m_text;
    bool m_imText = false;
};

// Where the tag starting at `auf` ends (just after its ">", which may stand
// inside a quoted attribute value); npos when it does not end.
std::size_t tagEnde(std::string_view xml, std::size_t auf)
{
    char zitat = 0;
    for (std::size_t i = auf + 1; i < xml.size(); ++i) {
        const char c = xml[i];
        if (zitat != 0)
            zitat = c == zitat ? 0 : zitat;
        else if (c == '"' || c == '\'')
            zitat = c;
        else if (c == '>')
            return i + 1;
    }
    return std::string_view::npos;
}

// How much of the part the reader is given: up to the "<" of the first
// comment, CDATA section, processing instruction or tag that does not end,
// or of the element that nests deeper than maxTiefe or passes maxElemente
// (the lone "<" lets the reader hand out the text before it). Only the
// markup is looked at, text is skipped with a search, so the whole part
// costs one pass; the reader itself would scan an unfinished token at
// length and keep every open element of a deep nesting.
std::size_t lesbarerTeil(std::string_view xml)
{
    const auto nach = [&](std::size_t ab, std::string_view ende) {
        const std::size_t i = xml.find(ende, ab);
        return i == std::string_view::npos ? i : i + ende.size();
    };
    int tiefe = 0;
    qint64 elemente = 0;
    for (std::size_t pos = 0;;) {
        const std::size_t auf = xml.find('<', pos);
        if (auf == std::string_view::npos)
            return xml.size();
        const std::string_view rest = xml.substr(auf);
        std::size_t ende;
        if (rest.starts_with("<!--")) {
            ende = nach(auf + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            ende = nach(auf + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            ende = nach(auf + 2, "?>");
        } else {
            ende = tagEnde(xml, auf);
            if (ende != std::string_view::npos && rest.starts_with("</")) {
                --tiefe;
            } else if (ende != std::string_view::npos && !rest.starts_with("<!")) {
                const bool leer = xml[ende - 2] == '/';
                if ((!leer && ++tiefe > maxTiefe) || ++elemente > maxElemente)
                    return auf + 1;
            }
        }
        if (ende == std::string_view::npos)
            return auf + 1;
        pos = ende;
    }
}

// The document part, at most maxEntpackt bytes of it; a damaged part
// gives the bytes unpacked before the damage.
std::optional<QByteArray> dokumentTeil(ZipArchiv& zip)
{
    const auto verzeichnis = zip.verzeichnis(maxEintraege);
    if (!verzeichnis)
        return std::nullopt;
    const auto& eintraege = verzeichnis->eintraege;
    const auto teil = std::find_if(eintraege.begin(), eintraege.end(),
                                   [](const ZipArchiv::Eintrag& e) { return e.name == u"word/document.xml"_s; });
    if (teil == eintraege.end())
        return std::nullopt;
    QByteArray xml;
    xml.reserve(qsizetype(std::clamp<qint64>(teil->groesse, 0, maxEntpackt)));
    const auto gelesen = zip.lesen(std::size_t(teil - eintraege.begin()), maxEntpackt, [&xml](const char* daten, qint64 laenge) {
        xml.append(daten, qsizetype(laenge));
        return true;
    });
    // A part that does not open at all (an unknown method) is no text.
    if (gelesen == ZipArchiv::Gelesen::fehler && xml.isEmpty())
        return std::nullopt;
    return xml;
}

} // namespace

std::optional<QString> text(const QByteArray& docx, QString* fehler)
{
    const auto zip = ZipArchiv::ausDaten(docx, fehler);
    if (!zip)
        return std::nullopt;
    auto teil = dokumentTeil(*zip);
    if (!teil)
        return std::nullopt;
    // In one piece: a reader fed with addData scans an unfinished comment or
    // CDATA section again with every piece. Read from a device, it takes
    // the bytes as it goes and decodes no more than it reads.
    teil->truncate(qsizetype(lesbarerTeil(std::string_view(teil->constData(), std::size_t(teil->size())))));
    QBuffer quelle(&*teil);
    quelle.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&quelle);
    xml.setNamespaceProcessing(false);
    Sammler sammler;
    sammler.lesen(xml);
    return sammler.text();
}

} // namespace kx::DocxText
