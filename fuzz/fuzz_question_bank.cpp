// Fuzz target: QUINTAV.DAT. Whatever the file holds, the bank keeps at most
// its capacity of questions, each in a job area 1 to 14 with a text within
// its limit, and a survey drawn from it never picks a question twice.
#include "survey/model/question_bank.h"
#include "survey/model/random.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    survey::QuestionBank bank;
    bank.load(text);
    if (bank.count() < 0 || bank.count() > survey::QuestionBank::kCapacity) std::abort();
    for (int i = 0; i < bank.count(); ++i) {
        const survey::Question& q = bank.at(i);
        if (q.jobArea() < 1 || q.jobArea() > survey::kJobAreas) std::abort();
        if (q.text().size() > survey::QuestionBank::kTextLimit) std::abort();
    }
    survey::Rand15 random(static_cast<std::uint32_t>(size));
    std::set<const survey::Question*> drawn;
    for (std::int16_t position = 1; position <= 56; ++position) {
        const survey::Question* q = bank.pickQuestion(position, 56, random);
        if (q == nullptr) break;
        if (!drawn.insert(q).second) std::abort();
    }
    std::int16_t value = 0;
    (void)survey::convertNumber(text, value);
    (void)survey::signatureMatches(text);
    return 0;
}
