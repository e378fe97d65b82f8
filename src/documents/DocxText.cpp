#include "documents/DocxText.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QXmlStreamReader>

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
    // Reads what the reader holds; false once enough text is collected.
    bool weiter(QXmlStreamReader& xml)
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
                return false;
        }
        return true;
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

} // namespace

std::optional<QString> text(const QString& pfad)
{
    QuaZip zip(pfad);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    if (zip.getEntriesCount() > maxEintraege || !zip.setCurrentFile(u"word/document.xml"_s))
        return std::nullopt;
    QuaZipFile teil(&zip);
    if (!teil.open(QIODevice::ReadOnly))
        return std::nullopt;

    QXmlStreamReader xml;
    xml.setNamespaceProcessing(false);
    Sammler sammler;
    qint64 gelesen = 0;
    while (gelesen < maxEntpackt) {
        const QByteArray stueck = teil.read(std::min<qint64>(64 * 1024, maxEntpackt - gelesen));
        if (stueck.isEmpty())
            break;
        gelesen += stueck.size();
        xml.addData(stueck);
        if (!sammler.weiter(xml))
            break;
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            break;
    }
    return sammler.text();
}

} // namespace kx::DocxText
