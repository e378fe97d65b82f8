#include "documents/PdfText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <QFile>

#include <memory>
#include <mutex>

namespace kx::PdfText {

namespace {

// poppler reports damaged files on standard error; a damaged file only
// yields less text here, so its messages are dropped.
void stumm(const std::string&, void*) {}

} // namespace

std::optional<QString> text(const QString& pfad)
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { poppler::set_debug_error_function(stumm, nullptr); });

    const std::unique_ptr<poppler::document> dokument(poppler::document::load_from_file(QFile::encodeName(pfad).toStdString()));
    if (!dokument || dokument->is_locked())
        return std::nullopt;
    QString text;
    for (int i = 0; i < dokument->pages(); ++i) {
        const std::unique_ptr<poppler::page> seite(dokument->create_page(i));
        if (!seite)
            continue;
        const poppler::byte_array utf8 = seite->text().to_utf8();
        if (!text.isEmpty())
            text += u'\n';
        text += QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace kx::PdfText
