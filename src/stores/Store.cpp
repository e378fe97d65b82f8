#include "stores/Store.h"

namespace kx {

Store::Store(StoreFileSpec layout, QObject* parent)
    : QObject(parent)
    , m_file(std::move(layout))
{
    connect(&m_file.writer(), &StoreWriter::failureChanged, this, &Store::speicherFehlerChanged);
}

Store::~Store()
{
    m_file.flush();
}

void Store::countChange()
{
    ++m_changeCounter;
    Q_EMIT changeCounterChanged(m_changeCounter);
}

void Store::countChanges(int count)
{
    if (count <= 0)
        return;
    m_changeCounter += count;
    Q_EMIT changeCounterChanged(m_changeCounter);
}

} // namespace kx
