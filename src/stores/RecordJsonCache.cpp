/*
 * Joins the records' encoded pieces into one JSON array, moving them.
 */
#include "stores/RecordJsonCache.h"

namespace kx {

JsonPieces RecordJsonCache::arrayPieces(std::vector<JsonPieces> texts)
{
    static const QByteArray open("["), comma(","), close("]");
    JsonPieces pieces;
    // Three one-piece records take 7 slots (3 texts, 2 commas, 2 brackets) of the 8 reserved.
    pieces.reserve(texts.size() * 2 + 2);
    pieces.push_back(open);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i)
            pieces.push_back(comma);
        for (QByteArray& piece : texts[i])
            pieces.push_back(std::move(piece));
    }
    pieces.push_back(close);
    return pieces;
}

} // namespace kx
