// Passes fields in changed order and over several lines, with apostrophes in a comment and a
// number.
void Zwei::los()
{
    LLMClient().summarize({
        .sprache = s, // the user's language, isn't it
        .text = t,
    });
    LLMClient().klassifiziere({.a = 1, .b = x.b == y ? 1'000 : 2});
    LLMClient().orchestrate({.projekt = p});
    LLMClient().analyse(anders);
    LLMClient().notiz({.nur = 2});
}
