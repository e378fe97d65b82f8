QCoro::Task<Antwort> LLMClient::analyse(Analyse a) const { co_return co_await LLMClient().roh({.a = a}); }
