// Starts roh on a temporary LLMClient and awaits the moved result.
QCoro::Task<Antwort> LLMClient::analyse(Analyse a) const
{
    auto lauf = LLMClient().roh({.a = a});
    co_return co_await std::move(lauf);
}
