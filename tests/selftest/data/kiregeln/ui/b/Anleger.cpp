// Awaits the draft, then appends its task to p, which must outlive the coroutine.
QCoro::Task<> Anleger::uebernehmen(Project& p) const
{
    auto lauf = LLMClient().entwurf({.projekt = p});
    const auto antwort = co_await std::move(lauf);
    p.aufgaben.push_back(antwort.aufgabe);
}
